#pragma once
// The import panel: reads DXF and JWW drawings into records and a layer
// list, from which the drawing window makes a new drawing. The readers of
// these formats are not in the program yet: reading leaves the panel empty
// and says the format cannot be read yet, and the transfer that follows
// still starts a drawing named after the file.
#include <string>
#include <vector>

class TCADPanel {
 public:
  void Clear();
  // False with `error` set when the file could not be read.
  bool ReadDXF(const std::string& fileName, std::string& error);
  bool ReadJWW(const std::string& fileName, std::string& error);
  // Scales the panel to its records and paints it (when it is shown).
  void AutoScaleToPaint() {}

  // The layer names read (CP932), in file order.
  const std::vector<std::string>& Layers() const { return layers_; }
  bool Visible = false;

 private:
  std::vector<std::string> layers_;
};
