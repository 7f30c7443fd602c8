// The transfer of panel records into a new drawing: shift by the source's
// extents, colour mapping, layers on demand, the kinds that have elements
// and the ones that have none, and the common tail.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/config_dlg.h"
#include "core/model/element_constructors.h"
#include "core/model/page.h"
#include "core/model/pages_layers.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "import/panel/cad_panel.h"
#include "import/panel/panel_import.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "tests/temp_folder.h"
#include "required_inputs.h"

namespace {

using jv::tgDrawBase;

// A main window that only answers the font box.
struct FontBoxHost : jv::CommandHost {
  std::string face;
  int32_t RunningCommand() const override { return 0; }
  void SetCommandStep(int32_t) override {}
  void ResetInputBox() override {}
  void WithdrawRepeatValue() override {}
  void SetMessagePane(const std::string&, const std::string&) override {}
  void SetMessageCaption(const std::string&) override {}
  std::string MessagePaneCaption() const override { return {}; }
  std::string FontBoxName() const override { return face; }
};

class PanelImport : public testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    config_ = std::make_unique<TConfigDlg>(temp_.Slash());
    ConfigDlg = config_.get();
    ConfigSettings = config_.get();
    ConfigDlg->AutoPenLine = 3;
    ConfigDlg->FontName = "Face";
    jv::MainWindowHost = &host_;
    form_ = std::make_unique<TDrawForm>();
    form_->LayersChanged = [this] { ++tabRebuilds_; };
    panel_ = std::make_unique<TCADPanel>();
  }
  void TearDown() override {
    form_.reset();
    jv::MainWindowHost = nullptr;
    ConfigDlg = nullptr;
    ConfigSettings = nullptr;
    config_.reset();
  }
  void Import(bool layerMode = false) { form_->ImportFromPanel(*panel_, "/w/site plan.dxf", layerMode); }
  jv::Drawing& d() { return form_->drawing; }
  const tgDrawBase& E(int i) { return d().Elements.at(i); }
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (const auto& l : d().Pages[d().CurrentPage].Layers) {
      names.push_back(l.LayerName);
      EXPECT_EQ(l.LayerVisible, 1);
    }
    return names;
  }

  jv::RecordingUiServices ui_;
  jv::ScopedUi scopedUi_{ui_};
  jv::test::TempFolder temp_;
  std::unique_ptr<TConfigDlg> config_;
  FontBoxHost host_;
  std::unique_ptr<TDrawForm> form_;
  std::unique_ptr<TCADPanel> panel_;
  int tabRebuilds_ = 0;
};

TEST_F(PanelImport, CoordinatesAreShiftedByTheExtentsMinimum) {
  panel_->ExtMinX = 100;
  panel_->ExtMinY = 50;
  panel_->AddLine(110, 60, 120, 60, 0, 1, 2, "0");
  panel_->AddDim(130, 70, 110, 60, 120, 60, 0.5, 1, 2, 2, "10", "0");
  panel_->AddCircle(105, 55, 3, 0, 1, 2, "0");  // the radius stays
  Import();
  ASSERT_EQ(d().Elements.size(), 3u);
  EXPECT_EQ(E(0).Type, jv::kLine);
  EXPECT_EQ((std::vector<double>{E(0).R(0), E(0).R(1), E(0).R(2), E(0).R(3)}), (std::vector<double>{10, 10, 20, 10}));
  EXPECT_EQ(E(1).Type, jv::kLinearDim);
  EXPECT_EQ((std::vector<double>{E(1).R(0), E(1).R(1), E(1).R(2), E(1).R(3), E(1).R(4), E(1).R(5), E(1).R(6)}),
            (std::vector<double>{30, 20, 10, 10, 20, 10, 0.5}));
  EXPECT_EQ((std::vector<double>{E(2).R(0), E(2).R(1), E(2).R(2)}), (std::vector<double>{5, 5, 3}));
}

// JWW records are measured from their paper's centre, which the import puts
// on the centre of the page's sheet; extents play no part for them.
TEST_F(PanelImport, JwwRecordsAreCentredOnThePageOfTheirPaper) {
  panel_->JwwPaperSize = 0;
  panel_->ExtMinX = 100;
  panel_->AddPoint(0, 0, 2, "0");
  panel_->AddCircle(-10, 5, 3, 0, 1, 2, "0");
  Import();
  const jv::tgPage& page = d().Pages[d().CurrentPage];
  EXPECT_EQ(page.PaperCode, 0);
  EXPECT_EQ(page.Orientation, 0);
  ASSERT_EQ(d().Elements.size(), 2u);
  EXPECT_EQ((std::vector<double>{E(0).R(0), E(0).R(1)}), (std::vector<double>{595.75, 421.75}));
  EXPECT_EQ((std::vector<double>{E(1).R(0), E(1).R(1), E(1).R(2)}), (std::vector<double>{585.75, 426.75, 3}));
}

TEST_F(PanelImport, TinyOrAbsurdExtentsGiveNoShift) {
  panel_->ExtMinX = 0.00001;
  panel_->ExtMinY = 2e9;
  panel_->AddPoint(7, 8, 2, "0");
  Import();
  ASSERT_EQ(d().Elements.size(), 1u);
  EXPECT_EQ(E(0).R(0), 7);
  EXPECT_EQ(E(0).R(1), 8);
}

struct ColourRow {
  const char* name;
  int panelColour;
  bool convert;  // BlackConvert and WhiteConvert
  int index;
};

class ImportColours : public PanelImport, public testing::WithParamInterface<ColourRow> {};

TEST_P(ImportColours, MapToColourIndices) {
  ConfigDlg->BlackConvert = ConfigDlg->WhiteConvert = GetParam().convert;
  panel_->AddPoint(0, 0, GetParam().panelColour, "0");
  Import();
  ASSERT_EQ(d().Elements.size(), 1u);
  EXPECT_EQ(E(0).Color, GetParam().index);
}

const ColourRow kColours[] = {
    {"black_takes_the_automatic_pen", 1, true, 3},
    {"white_takes_the_automatic_pen", 8, true, 3},
    {"red_is_index_1", 2, true, 1},
    {"last_panel_colour_is_15", 16, true, 15},
    {"no_colour_takes_the_automatic_pen", 0, true, 3},
    {"past_16_takes_the_automatic_pen", 17, true, 3},
    {"black_kept_without_conversion", 1, false, 0},
    {"white_kept_without_conversion", 8, false, 7},
};
INSTANTIATE_TEST_SUITE_P(Import, ImportColours, testing::ValuesIn(kColours),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PanelImport, LayerModeMakesTheSourceLayersInFirstUseOrder) {
  panel_->AddPoint(0, 0, 2, "A");
  panel_->AddPoint(1, 0, 2, "B");
  panel_->AddPoint(2, 0, 2, "A");
  Import(true);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(d().Elements.size(), 3u);
  EXPECT_EQ((std::vector<int>{E(0).Layer, E(1).Layer, E(2).Layer}), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(d().CurrentLayer, 0);
  EXPECT_TRUE(form_->ImportLayerMode);  // kept for later layer steps
}

TEST_F(PanelImport, WithoutLayerModeEverythingGoesOnTheFirstLayer) {
  panel_->AddPoint(0, 0, 2, "A");
  panel_->AddPoint(1, 0, 2, "B");
  Import(false);
  EXPECT_EQ(LayerNames().size(), 1u);
  EXPECT_EQ((std::vector<int>{E(0).Layer, E(1).Layer}), (std::vector<int>{0, 0}));
  EXPECT_FALSE(form_->ImportLayerMode);
  form_->SelectImportLayer("Z");  // does nothing outside layer mode
  EXPECT_EQ(LayerNames().size(), 1u);
}

// Layer numbers are 16-bit: records of layers past what a page holds are
// left out and counted, the layers before them keep their names in order.
TEST_F(PanelImport, LayersPastWhatAPageHoldsAreLeftOutAndCounted) {
  const int layers = jv::kMaxLayersPerPage + 2;
  for (int k = 0; k < layers; ++k) panel_->AddPoint(k, 0, 2, "L" + std::to_string(k));
  panel_->AddPoint(0, 1, 2, "L0");   // a layer the page holds takes records still
  panel_->AddPoint(0, 2, 2, "L" + std::to_string(layers - 1));
  EXPECT_EQ(form_->ImportFromPanel(*panel_, "/w/many.dxf", true), 3u);
  const std::vector<std::string> names = LayerNames();
  ASSERT_EQ(names.size(), size_t(jv::kMaxLayersPerPage));
  for (int k : {0, 1, jv::kMaxLayersPerPage - 1}) EXPECT_EQ(names[k], "L" + std::to_string(k));
  ASSERT_EQ(d().Elements.size(), size_t(jv::kMaxLayersPerPage) + 1);
  EXPECT_EQ(d().Elements.back().Layer, 0);
  EXPECT_EQ(E(jv::kMaxLayersPerPage - 1).Layer, jv::kMaxLayersPerPage - 1);
  EXPECT_EQ(form_->ImportLayerIndex, nullptr);
  // Without layer mode every record has its place.
  EXPECT_EQ(form_->ImportFromPanel(*panel_, "/w/many.dxf", false), 0u);
  EXPECT_EQ(d().Elements.size(), size_t(layers) + 2);
}

// No record, or none that becomes an element: the open drawing stays, with
// its name, layers and elements, in either layer mode.
TEST_F(PanelImport, AnImportOfNothingLeavesTheOpenDrawing) {
  jv::NewDrawing(d(), "/w/open.jv1", {});
  jv::AddLineElement(d(), 1, 0, 1, 0, 0, 5, 5);
  const std::vector<std::string> layers = LayerNames();
  for (bool layerMode : {false, true}) {
    SCOPED_TRACE(layerMode);
    EXPECT_EQ(form_->ImportFromPanel(*panel_, "/w/empty.dxf", layerMode), std::nullopt);
    panel_->AddText(1, 2, 0, 3.5, 2, "  ", "X");  // blank: refused by the drawing
    EXPECT_EQ(form_->ImportFromPanel(*panel_, "/w/blank.dxf", layerMode), std::nullopt);
    EXPECT_EQ(d().FileName, "/w/open.jv1");
    EXPECT_EQ(LayerNames(), layers);
    EXPECT_EQ(d().Elements.size(), 1u);
    EXPECT_EQ(form_->ImportLayerIndex, nullptr);
  }
}

TEST_F(PanelImport, KindsBecomeTheirElements) {
  constexpr double kPi = std::numbers::pi;
  panel_->AddSolid(0, 0, 10, 0, 10, 10, 10, 10, 2, "0");  // fourth side has no length
  panel_->AddElps(0, 0, 0.3, 4, 2, 0, kPi, 1, 1, 2, "0");
  panel_->AddArc(0, 0, 5, 0, kPi / 2, 2, 1, 2, "0");
  panel_->AddDimPie(10, 0, 0, 0, 5, 3, 4, 2, "D10", "0");
  panel_->AddDimR(10, 0, 0, 0, 5, 1.5, 6, 2, "R5", "0");
  panel_->AddText(1, 2, 0.5, 3.5, 2, "abc", "0");
  panel_->AddText(1, 2, 0, 3.5, 2, "  ", "0");  // blank: refused by the drawing
  panel_->AddHatch({{0, 0}, {1, 0}, {1, 1}}, 2, "0");
  panel_->AddSpline({{0, 0}, {1, 1}, {2, 0}}, false, 0, 1, 2, "0");
  panel_->AddBaln(0, 0, 5, 5, 2, 1, 2, "1", "0");
  panel_->AddDimAngl(1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 2, "45", "0");
  Import();
  std::vector<int> types;
  for (const auto& e : d().Elements) types.push_back(e.Type);
  EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 5, 3, 17, 19, 32}));
  const tgDrawBase& ellipse = E(3);
  EXPECT_EQ((std::vector<double>{ellipse.R(2), ellipse.R(3), ellipse.R(4), ellipse.R(5), ellipse.R(6)}),
            (std::vector<double>{0.3, 8, 4, 0, kPi}));  // full axes
  EXPECT_EQ(ellipse.LineType, 1);
  EXPECT_EQ(ellipse.LineWidth, 1);
  EXPECT_EQ(E(4).LineType, 2);
  EXPECT_DOUBLE_EQ(E(4).R(4), kPi / 2);
  const tgDrawBase& pie = E(5);
  EXPECT_EQ((std::vector<int>{pie.Byte(40), pie.Byte(41), pie.Byte(42)}), (std::vector<int>{3, 4, 0}));
  EXPECT_EQ(d().Strings.at(pie.Text1), "D10");
  const tgDrawBase& radius = E(6);
  EXPECT_EQ(radius.R(5), 0.0);  // the dimension line starts at the centre
  EXPECT_EQ((std::vector<int>{radius.Byte(48), radius.Byte(49), radius.Byte(50)}), (std::vector<int>{6, 0, 0}));
  const tgDrawBase& text = E(7);
  EXPECT_EQ((std::vector<double>{text.R(0), text.R(1), text.R(2), text.R(3)}), (std::vector<double>{1, 2, 0.5, 3.5}));
  EXPECT_EQ(d().Strings.at(text.Text1), "abc");
  EXPECT_EQ(text.Text2, -1);  // the font box shows the settings' face
}

// Every record that gives no element is named by its kind with what the
// read left out; a line too short and a blank text draw nothing and lose
// nothing, as on the engine's road.
struct TransferRow {
  const char* name;
  void (*add)(TPanelStore&);
  size_t elements;
  std::map<std::string, int> leftOut;
};

class TransferLeftOut : public testing::TestWithParam<TransferRow> {};

TEST_P(TransferLeftOut, NamesEveryRecordThatGaveNoElement) {
  TPanelStore panel;
  GetParam().add(panel);
  jv::Drawing d;
  jv::NewDrawing(d, "t.jv1", {});
  const jv::PanelTransfer t = jv::TransferPanelRecords(d, {}, panel, false);
  EXPECT_EQ(d.Elements.size(), GetParam().elements);
  EXPECT_EQ(t.leftOut, GetParam().leftOut);
  EXPECT_EQ(t.refusedByLayer, 0u);
}

const TransferRow kTransfers[] = {
    {"hatch_and_spline",
     [](TPanelStore& p) {
       p.AddHatch({{0, 0}, {1, 0}, {1, 1}}, 2, "0");
       p.AddSpline({{0, 0}, {1, 1}, {2, 0}}, false, 0, 1, 2, "0");
     },
     0, {{"HATCH", 1}, {"SPLINE", 1}}},
    {"annotations_without_an_element",
     [](TPanelStore& p) {
       p.AddBaln(0, 0, 5, 5, 2, 1, 2, "1", "0");
       p.AddTxArrow(0, 0, 5, 5, 1, 2, "a", "0");
       p.AddDimAngl(1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 2, "45", "0");
       p.AddDimCf(0, 0, 5, 5, 5, 0, 1, 2, "C1", "0");
     },
     0, {{"DIMENSION", 2}, {"LEADER", 2}}},
    // A line of 0.0005 (a step of a drawing in metres) is held; a blank
    // text has nothing to lose.
    {"short_line_and_blank_text",
     [](TPanelStore& p) {
       p.AddLine(0, 0, 0.0005, 0, 0, 1, 2, "0");
       p.AddText(1, 2, 0, 3.5, 2, "  ", "0");
       p.AddPoint(1, 1, 2, "0");
     },
     2, {}},
    // A solid whose sides all are shorter than the drawing keeps.
    {"solid_smaller_than_a_line",
     [](TPanelStore& p) { p.AddSolid(0, 0, 0.00002, 0, 0.00002, 0.00002, 0, 0.00002, 2, "0"); }, 0, {{"SOLID", 1}}},
    // What the read and the store left out comes along, added up by kind.
    {"read_and_store_losses",
     [](TPanelStore& p) {
       p.LeftOut["MTEXT"] = 2;
       p.LeftOut["SPLINE"] = 1;
       p.AddSpline({{0, 0}, {1, 1}}, false, 0, 1, 2, "0");
       p.AddSpline({{0, 0}, {1, 1}, {2, 0}}, false, 0, 1, 2, "0");
       p.AddCircle(0, 0, 5, 0, 1, 2, "0");
     },
     1, {{"MTEXT", 2}, {"SPLINE", 3}}},
};
INSTANTIATE_TEST_SUITE_P(Import, TransferLeftOut, testing::ValuesIn(kTransfers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PanelImport, TextsTakeTheFaceOfTheFontBox) {
  host_.face = "Other";
  panel_->AddText(1, 2, 0, 3.5, 2, "abc", "0");
  Import();
  ASSERT_EQ(d().Elements.size(), 1u);
  EXPECT_EQ(d().Strings.at(E(0).Text2), "Other");
}

// The whole road of a DXF file: read into the panel, then imported.
TEST_F(PanelImport, DxfFileComesInShiftedOnItsOwnLayers) {
  const char* source = std::getenv("JORVAK_SOURCE");
  const auto file = std::filesystem::path(source ? source : ".") / "tests/import/panel/dxf/insert_blocks.dxf";
  std::string error;
  ASSERT_TRUE(panel_->ReadDXF(file.string(), error)) << error;
  ConfigDlg->AutoPenLine = 9;
  Import(true);
  // $EXTMIN is (100, 50).
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"WALL", "TEXT", "0"}));
  std::vector<int> types, layers, colours;
  for (const auto& e : d().Elements) {
    types.push_back(e.Type);
    layers.push_back(e.Layer);
    colours.push_back(e.Color);
  }
  // The block's circle, scaled (2, 3) by its insert, is an ellipse, as File
  // > Open makes it.
  EXPECT_EQ(types, (std::vector<int>{1, 32, 5, 1, 3}));
  EXPECT_EQ(layers, (std::vector<int>{0, 1, 0, 0, 2}));
  EXPECT_EQ(colours, (std::vector<int>{1, 3, 2, 1, 9}));  // the arc has no colour: the automatic pen
  EXPECT_EQ((std::vector<double>{E(0).R(0), E(0).R(1), E(0).R(2), E(0).R(3)}), (std::vector<double>{10, 10, 20, 10}));
  EXPECT_EQ(E(0).LineType, 1);
  EXPECT_EQ((std::vector<double>{E(2).R(0), E(2).R(1)}), (std::vector<double>{32, 33}));
  EXPECT_NEAR(E(2).R(3), 30, 1e-9);  // full axes: 2 x 15 up, 2 x 10 across
  EXPECT_NEAR(E(2).R(4), 20, 1e-9);
  EXPECT_EQ(d().Strings.at(E(1).Text1), "\x83\xd3" "20");
}

TEST_F(PanelImport, EndsWithANamedFittedDrawingWithoutHistory) {
  jv::AddLineElement(d(), 1, 0, 1, 0, 0, 10, 0);
  panel_->AddLine(0, 0, 5, 0, 0, 1, 2, "B");
  d().UndoList.resize(3);
  jv::BackupCount = 0;
  const int rebuildsBefore = tabRebuilds_;
  Import(true);
  EXPECT_EQ(d().FileName, "/w/site plan.jv1");
  EXPECT_EQ(form_->windowTitle().toStdString(), "/w/site plan.jv1");
  ASSERT_EQ(d().Pages.size(), 1u);
  EXPECT_EQ(d().Pages[0].PageName, "site plan");
  EXPECT_EQ(d().Elements.size(), 1u);  // the old drawing is gone
  EXPECT_EQ(d().CurrentLayer, 0);
  EXPECT_TRUE(d().UndoList.empty());
  EXPECT_GT(tabRebuilds_, rebuildsBefore);
  EXPECT_GE(jv::BackupCount, 1);  // the start event went through the dispatcher
}

// Reference DXFs of two DWG samples, read and imported: each lands where
// the file puts it, shifted by its $EXTMIN.
class ReferenceDxf : public PanelImport {
 protected:
  bool Read(const std::string& rel) {
    const char* data = std::getenv("JORVAK_TESTDATA");
    if (!data || !std::filesystem::is_directory(data)) return false;
    const std::string file = (std::filesystem::path(data) / rel).string();
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    std::string error;
    EXPECT_TRUE(panel_->ReadDXF(file, error)) << error;
    return true;
  }
  // The lines as end pairs, each pair in the order of its smaller end.
  std::vector<std::array<double, 4>> Lines() {
    std::vector<std::array<double, 4>> lines;
    for (const auto& e : d().Elements) {
      if (e.Type != jv::kLine) continue;
      std::array<double, 4> l{e.R(0), e.R(1), e.R(2), e.R(3)};
      if (std::make_pair(l[2], l[3]) < std::make_pair(l[0], l[1])) l = {l[2], l[3], l[0], l[1]};
      lines.push_back(l);
    }
    return lines;
  }
  // The colour of the line between those ends, -1 when there is none.
  int LineColour(std::array<double, 4> want) {
    if (std::make_pair(want[2], want[3]) < std::make_pair(want[0], want[1])) want = {want[2], want[3], want[0], want[1]};
    for (const auto& e : d().Elements) {
      if (e.Type != jv::kLine) continue;
      std::array<double, 4> l{e.R(0), e.R(1), e.R(2), e.R(3)};
      if (std::make_pair(l[2], l[3]) < std::make_pair(l[0], l[1])) l = {l[2], l[3], l[0], l[1]};
      bool same = true;
      for (int i = 0; i < 4; ++i) same = same && std::abs(l[i] - want[i]) < 1e-9;
      if (same) return e.Color;
    }
    return -1;
  }
};

TEST_F(ReferenceDxf, Sample2000) {
  JV_REQUIRE_INPUT(Read("dwg/libredwg/sample_2000.dxf"), "shared test data");
  EXPECT_NEAR(panel_->ExtMinX, -50.31873725478131, 1e-12);
  EXPECT_NEAR(panel_->ExtMinY, -85.30424087608697, 1e-12);
  Import(true);
  int circles = 0, texts = 0;
  for (const auto& e : d().Elements) {
    if (e.Type == jv::kCircle) {
      ++circles;
      EXPECT_NEAR(e.R(0), 250, 1e-9);
      EXPECT_NEAR(e.R(1), 110, 1e-9);
      EXPECT_NEAR(e.R(2), 20, 1e-9);
    } else if (e.Type == jv::kNote) {
      ++texts;
      EXPECT_EQ(d().Strings.at(e.Text1), "Jen teksto simpla, cxu ne?");
      // Capitals 5 tall, middle-centred (72 = 4) on their point 11, which
      // lies (59.583..., 1.666...) from point 10 at (0, 220): the note of
      // size 5 / 0.65, 100 long as drawn (26 bytes), starts 50 left of it,
      // the capitals' middle on it, its cell reaching 0.23 of it below them.
      const double along = 9.264596078552017 + 50.31873725478131, up = 136.3624257905797 - 134.695759123913;
      EXPECT_NEAR(e.R(0), along - 50, 1e-9);
      EXPECT_NEAR(e.R(1), 220 + up - 2.5 - 0.23 * 5 / 0.65, 1e-9);
      EXPECT_NEAR(e.R(3), 5 / 0.65, 1e-9);
    }
  }
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(LineColour({150, 180, 250, 180}), 2);
  for (const auto& l : std::vector<std::array<double, 4>>{
           {250, 280, 250, 180}, {150, 180, 250, 280}, {0, 0, 100, 0}, {100, 0, 100, 140}, {100, 140, 0, 140},
           {0, 140, 0, 0}})
    EXPECT_NE(LineColour(l), -1) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  EXPECT_EQ(Lines().size(), 7u);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Tavolo 1", "0"}));
}

// The block's line placed by the INSERT's point and scale, and turned by
// its 30 degrees, as File > Open places it (it came in unturned).
TEST_F(ReferenceDxf, InsertedBlockLineOfR10) {
  JV_REQUIRE_INPUT(Read("dwg/libredwg/r10/tmp_line.dxf"), "shared test data");
  EXPECT_NEAR(panel_->ExtMinX, 6, 1e-12);
  EXPECT_NEAR(panel_->ExtMinY, 1, 1e-12);
  Import();
  ASSERT_EQ(d().Elements.size(), 1u);
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  EXPECT_NE(LineColour({0, 0, 0.5 * c - 0.5 * s, 0.5 * s + 0.5 * c}), -1);
}

}  // namespace
