#include "app/controls/desktop_opener.h"

#include <QProcess>
#include <QTimer>

#include <memory>

namespace jv {

void OpenWithDesktop(const QString& opener, const QString& url, std::function<void(bool shown)> told,
                     std::chrono::milliseconds bound) {
  // No parent: the program may end before the opener, which must not be
  // ended with it (it may be the browser's own foreground process). It
  // deletes itself when it ends.
  auto* process = new QProcess;
  auto said = std::make_shared<bool>(false);
  auto tell = [said, told = std::move(told)](bool shown) {
    if (*said) return;
    *said = true;
    if (told) told(shown);
  };
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    tell(false);
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
    tell(status == QProcess::NormalExit && code == 0);
    process->deleteLater();
  });
  // What the opener does after the bound is not waited for.
  QTimer::singleShot(bound, process, [tell] { tell(true); });
  process->start(opener, {url});
}

}  // namespace jv
