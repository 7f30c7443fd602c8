// The name each save writes under: a file of the program's kinds ends in
// its kind's extension, so that the program opens again what it saved.
#include "core/files/save_names.h"

#include <gtest/gtest.h>

#include <string>

namespace jv {
namespace {

struct SaveNameRow {
  const char* name;
  SavedKind kind;
  const char* chosen;
  const char* written;
};

class SaveNames : public testing::TestWithParam<SaveNameRow> {};

TEST_P(SaveNames, EndInTheirKindsExtension) {
  EXPECT_EQ(SaveName(GetParam().chosen, GetParam().kind), GetParam().written);
}

const SaveNameRow kSaveNameRows[] = {
    // none: the kind's own is added, as the dialogs always did
    {"drawing_without_extension", SavedKind::Drawing, "/d/plan", "/d/plan.jv1"},
    {"qx7_without_extension", SavedKind::Qx7, "/d/plan", "/d/plan.QX7"},
    {"dxf_without_extension", SavedKind::Dxf, "/d/plan", "/d/plan.DXF"},
    {"nc_without_extension", SavedKind::NcProgram, "/d/prog", "/d/prog.nc"},
    {"metafile_without_extension", SavedKind::Metafile, "/d/page", "/d/page.emf"},
    // its own, in any letter case, stays
    {"drawing_own_upper", SavedKind::Drawing, "/d/plan.JV1", "/d/plan.JV1"},
    {"qx7_own_lower", SavedKind::Qx7, "/d/plan.qx7", "/d/plan.qx7"},
    {"dxf_own_mixed", SavedKind::Dxf, "/d/plan.Dxf", "/d/plan.Dxf"},
    {"symbol_own", SavedKind::Symbol, "/d/bolt.JVS", "/d/bolt.JVS"},
    {"nc_own", SavedKind::NcProgram, "/d/prog.NC", "/d/prog.NC"},
    // another kind's: a native drawing in plan.dxf opened as nothing
    {"drawing_named_dxf", SavedKind::Drawing, "/d/plan.dxf", "/d/plan.dxf.jv1"},
    {"dxf_named_jv1", SavedKind::Dxf, "/d/p.jv1", "/d/p.jv1.DXF"},
    {"qx7_named_jv1", SavedKind::Qx7, "/d/q.jv1", "/d/q.jv1.QX7"},
    {"drawing_named_qx7", SavedKind::Drawing, "/d/q.QX7", "/d/q.QX7.jv1"},
    {"symbol_named_jv1", SavedKind::Symbol, "/d/bolt.jv1", "/d/bolt.jv1.jvs"},
    {"frame_named_jvs", SavedKind::Frame, "/d/a4.jvs", "/d/a4.jvs.jvw"},
    {"nc_named_jv1", SavedKind::NcProgram, "/d/prog.jv1", "/d/prog.jv1.nc"},
    {"nc_named_dxf", SavedKind::NcProgram, "/d/prog.DXF", "/d/prog.DXF.nc"},
    {"metafile_named_jv1", SavedKind::Metafile, "/d/page.jv1", "/d/page.jv1.emf"},
    // an ending of no kind: kinds told by their extension get theirs,
    // NC programs and metafiles keep it
    {"drawing_named_v2", SavedKind::Drawing, "/d/plan.v2", "/d/plan.v2.jv1"},
    {"dxf_named_txt", SavedKind::Dxf, "/d/plan.txt", "/d/plan.txt.DXF"},
    {"frame_named_bak", SavedKind::Frame, "/d/a4.bak", "/d/a4.bak.jvw"},
    {"nc_named_tap", SavedKind::NcProgram, "/d/prog.tap", "/d/prog.tap"},
    {"nc_named_ngc", SavedKind::NcProgram, "/d/prog.ngc", "/d/prog.ngc"},
    {"metafile_named_wmf", SavedKind::Metafile, "/d/page.wmf", "/d/page.wmf"},
    // a dot in a folder's name is no extension; a final dot is none either
    {"dot_in_the_folder", SavedKind::Drawing, "/d/v1.dxf/plan", "/d/v1.dxf/plan.jv1"},
    {"final_dot", SavedKind::Drawing, "/d/plan.", "/d/plan.jv1"},
    {"nc_final_dot", SavedKind::NcProgram, "/d/prog.", "/d/prog.nc"},
    // a hidden file's name is all name
    {"hidden_name", SavedKind::Drawing, "/d/.jv1", "/d/.jv1.jv1"},
    // Japanese names: the bytes after the last dot decide
    {"japanese_name", SavedKind::Drawing, "/d/図面.dxf", "/d/図面.dxf.jv1"},
    {"japanese_extension", SavedKind::Dxf, "/d/図面.図", "/d/図面.図.DXF"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, SaveNames, testing::ValuesIn(kSaveNameRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
