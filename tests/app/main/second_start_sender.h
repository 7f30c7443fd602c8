#pragma once
// A later start of the program, in a thread of its own as another process
// would be, while this thread's event loop serves the listening program.
#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <future>
#include <string>

#include "app/main/second_start.h"

// Starts the handover; the answer is ready once the program answered.
inline std::future<jv::HandOver> StartHandOver(const QString& server, const std::string& name, int identifier = 1) {
  return std::async(std::launch::async, [=] { return jv::HandToRunningProgram(server, name, identifier); });
}

inline bool Ready(const std::future<jv::HandOver>& sent) {
  return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}

// Hands the name over and serves events until the answer is in.
inline jv::HandOver HandOverWhileServing(const QString& server, const std::string& name, int identifier = 1) {
  std::future<jv::HandOver> sent = StartHandOver(server, name, identifier);
  while (!Ready(sent)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return sent.get();
}
