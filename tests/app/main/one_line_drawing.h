#pragma once
// A native drawing file holding one line from (0, 0) to (length, 0), written
// by the program's own writer, so that a test can tell which file opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"

// Writes under `writeAs` and moves the file to `file`: the writer's
// temporary file beside a name of the longest length would be longer still.
inline void WriteOneLineDrawing(const std::string& file, double length, const std::string& writeAs = "") {
  const std::string written = writeAs.empty() ? file : writeAs;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  jv::Drawing d;
  jv::NewDrawing(d, written, {});
  jv::AddLineElement(d, 1, 0, 1, 0, 0, length, 0);
  ASSERT_TRUE(jv::SaveDrawingFile(d, written).ok);
  if (written != file) std::filesystem::rename(written, file);
}
