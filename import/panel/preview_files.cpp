#include "import/panel/preview_files.h"

#include <filesystem>
#include <system_error>

#include "core/files/file_io.h"
#include "core/files/folder_names.h"
#include "platform/text/cp932.h"

TPreviewFileLookup PreviewFilesIn(const std::string& folder) {
  return [folder](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    // The name is taken directly inside the folder: subfolders are not ours.
    // Read as text: the second byte of "ソ" (83 5C) parts no folders.
    if (folder.empty() || jv::Utf8FromCp932(name).find_first_of("/\\") != std::string::npos) return std::nullopt;
    const auto path = jv::ResolveStoredName(folder, name);
    if (!path) return std::nullopt;
    return jv::ReadWholeFile(*path);
  };
}

std::optional<std::vector<uint8_t>> PreviewFileBytes(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return std::nullopt;
  return jv::ReadWholeFile(fileName);
}
