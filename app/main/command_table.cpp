// The one list of command numbers and the handlers behind them.
//
// A command whose handler has not been written yet gets `NotBuilt`; when
// its family arrives the row becomes {number, Call<&TDrawForm::Handler>}.
#include "app/main/command_table.h"

#include <algorithm>

#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace {

// Turns a member handler into a plain function with the signature the table rows hold. The member
// pointer is a template argument, not a run-time value, so each handler gets its own instantiation
// whose address is a constant and can stand in a constexpr table. Call<&TDrawForm::PointCommand>,
// for instance, is an ordinary function that runs form.PointCommand(event). The handler must be a
// void member of TDrawForm taking one int; any other shape fails to compile at its row.
template <void (TDrawForm::*M)(int)>
[[maybe_unused]]
void Call(TDrawForm& form, int event) {
  (form.*M)(event);
}

// Any input to a command that cannot run yet beeps. The start event stays
// silent: undo, the layer menu and program start send it too.
void NotBuilt(TDrawForm&, int event) {
  if (event != jv::kEventStart) jv::Ui().Beep();
}

// Rows must stay in ascending order of number: the negative ones come first, then the drawing
// families from 1000 to 9060, then the machining commands, since 0xB010 is 45072 and so lies above
// 9060. Some numbers share a handler, such as 2130 with 2140, 5060 with 5080 and 0xB080 with
// 0xB090. The row passes on just the form and the event, so such a handler cannot learn from its
// arguments which number started it. The drawing buttons take their numbers from ranges kept apart
// from this list, so a new drawing command needs an entry in both places.
constexpr jv::CommandEntry kCommands[] = {
    {-6, Call<&TDrawForm::AttributePickCommand>},
    {-5, Call<&TDrawForm::LocalOriginCommand>},
    {-4, Call<&TDrawForm::ClipPasteCommand>},
    {-3, Call<&TDrawForm::ClipCopyCommand>},
    {-2, Call<&TDrawForm::ClipCutCommand>},
    {-1, Call<&TDrawForm::BoxZoomCommand>},
    {1000, Call<&TDrawForm::PointCommand>},
    {1010, Call<&TDrawForm::RelativePointCommand>},
    {1020, Call<&TDrawForm::IntersectionPointCommand>},
    {1030, Call<&TDrawForm::DefinitionPointCommand>},
    {1040, Call<&TDrawForm::DivisionPointCommand>},
    {1050, Call<&TDrawForm::PointEmphasisCommand>},
    {1060, Call<&TDrawForm::PointDeleteCommand>},
    {2000, Call<&TDrawForm::TwoPointsLineCommand>},
    {2010, Call<&TDrawForm::VertHorzLineCommand>},
    {2020, Call<&TDrawForm::ContinuousLineCommand>},
    {2030, Call<&TDrawForm::RectangleCommand>},
    {2040, Call<&TDrawForm::AngleLineCommand>},
    {2050, Call<&TDrawForm::RelativeAngleLineCommand>},
    {2060, Call<&TDrawForm::ParallelLineCommand>},
    {2070, Call<&TDrawForm::PerpendicularLineCommand>},
    {2080, Call<&TDrawForm::TangentialLineCommand>},
    {2090, Call<&TDrawForm::MidLineCommand>},
    {2100, Call<&TDrawForm::CenterLineCommand>},
    {2120, Call<&TDrawForm::EndPointMoveCommand>},
    {2130, Call<&TDrawForm::CurveCommand>},
    {2140, Call<&TDrawForm::CurveCommand>},
    {2150, Call<&TDrawForm::CurveEditCommand>},
    {2160, Call<&TDrawForm::CurveExplodeCommand>},
    {3000, Call<&TDrawForm::CircleCommand>},
    {3010, Call<&TDrawForm::TangentCircleCommand>},
    {3020, Call<&TDrawForm::TangentCircle3Command>},
    {3030, Call<&TDrawForm::Circle3PointsCommand>},
    {3040, Call<&TDrawForm::Arc2PointsCommand>},
    {3050, Call<&TDrawForm::Arc3PointsCommand>},
    {3060, Call<&TDrawForm::EllipseCommand>},
    {3070, Call<&TDrawForm::EllipseRotateCommand>},
    {3080, Call<&TDrawForm::EllipseExplodeCommand>},
    {3090, Call<&TDrawForm::ArcToCircleCommand>},
    {3100, Call<&TDrawForm::CircleToArcCommand>},
    {4000, Call<&TDrawForm::SymbolPlaceCommand>},
    {4010, Call<&TDrawForm::SymbolMoveCommand>},
    {4020, Call<&TDrawForm::SymbolScaleCommand>},
    {4030, Call<&TDrawForm::SymbolRotateCommand>},
    {4040, Call<&TDrawForm::SymbolMirrorCommand>},
    {4050, Call<&TDrawForm::SymbolQuoteCommand>},
    {4060, Call<&TDrawForm::SymbolReplaceCommand>},
    {4070, Call<&TDrawForm::SymbolExplodeCommand>},
    {4080, Call<&TDrawForm::SymbolSaveCommand>},
    {5000, Call<&TDrawForm::HorizontalDimensionCommand>},
    {5010, Call<&TDrawForm::VerticalDimensionCommand>},
    {5020, Call<&TDrawForm::DistanceDimensionCommand>},
    {5030, Call<&TDrawForm::ChamferDimensionCommand>},
    {5040, Call<&TDrawForm::DiameterDimensionCommand>},
    {5050, Call<&TDrawForm::DiameterDimensionCommand>},
    {5060, Call<&TDrawForm::RadiusDimensionCommand>},
    {5070, Call<&TDrawForm::RadiusLeaderShortenCommand>},
    {5080, Call<&TDrawForm::RadiusDimensionCommand>},
    {5090, Call<&TDrawForm::LeaderRadiusDimensionCommand>},
    {5100, Call<&TDrawForm::AngleDimensionCommand>},
    {5110, Call<&TDrawForm::ArcLengthDimensionCommand>},
    {5120, Call<&TDrawForm::CoordinateDimensionCommand>},
    {5150, Call<&TDrawForm::DimensionMoveCommand>},
    {5160, Call<&TDrawForm::DimensionAlignCommand>},
    {5170, Call<&TDrawForm::DimensionCenterAllCommand>},
    {5180, Call<&TDrawForm::LeaderEraseCommand>},
    {5190, Call<&TDrawForm::DimensionEditCommand>},
    {6000, Call<&TDrawForm::NoteCommand>},
    {6010, Call<&TDrawForm::LeaderNoteCommand>},
    {6020, Call<&TDrawForm::ArrowCommand>},
    {6030, Call<&TDrawForm::TwoLineArrowCommand>},
    {6040, Call<&TDrawForm::ThreeLineArrowCommand>},
    {6050, Call<&TDrawForm::BalloonCommand>},
    {6060, Call<&TDrawForm::BalloonSizeCommand>},
    {6070, Call<&TDrawForm::NoteTextChangeCommand>},
    {6080, Call<&TDrawForm::NoteSizeCommand>},
    {6090, Call<&TDrawForm::NoteAngleCommand>},
    {6100, Call<&TDrawForm::NoteMoveCommand>},
    {6120, Call<&TDrawForm::ArrowChangeCommand>},
    {6130, Call<&TDrawForm::TextSizeAllCommand>},
    {6150, Call<&TDrawForm::FontChangeCommand>},
    {7000, Call<&TDrawForm::SegmentAdjustCommand>},
    {7010, Call<&TDrawForm::ContinuousSegmentAdjustCommand>},
    {7020, Call<&TDrawForm::BreakCommand>},
    {7030, Call<&TDrawForm::EdgeCommand>},
    {7040, Call<&TDrawForm::TrimCommand>},
    {7050, Call<&TDrawForm::ChamferCommand>},
    {7060, Call<&TDrawForm::FilletCommand>},
    {7070, Call<&TDrawForm::DeleteCommand>},  // DeleteCommand
    {7080, Call<&TDrawForm::AreaDeleteCommand>},  // AreaDeleteCommand
    {7090, Call<&TDrawForm::HatchCommand>},  // HatchCommand
    {7100, Call<&TDrawForm::LineTypeChangeCommand>},  // LineTypeChangeCommand
    {7110, Call<&TDrawForm::ColorChangeCommand>},  // ColorChangeCommand
    {7120, Call<&TDrawForm::ColorByLineTypeCommand>},  // ColorByLineTypeCommand
    {7130, Call<&TDrawForm::LineTypeByLineTypeCommand>},  // LineTypeByLineTypeCommand
    {7140, Call<&TDrawForm::ColorByColorCommand>},  // ColorByColorCommand
    {7150, Call<&TDrawForm::TextSlantCommand>},  // TextSlantCommand
    {7160, Call<&TDrawForm::FrameMoveCommand>},
    {7170, Call<&TDrawForm::FrameRegisterCommand>},
    {8000, Call<&TDrawForm::WindowTrapCommand>},  // WindowTrapCommand
    {8010, Call<&TDrawForm::ContourTrapCommand>},  // ContourTrapCommand
    {8020, Call<&TDrawForm::ToggleTrapCommand>},  // ToggleTrapCommand
    {8030, Call<&TDrawForm::ReleaseTrapCommand>},  // ReleaseTrapCommand
    {8040, Call<&TDrawForm::DeleteTrappedCommand>},  // DeleteTrappedCommand
    {8050, Call<&TDrawForm::TrappedLineTypeCommand>},  // TrappedLineTypeCommand
    {8060, Call<&TDrawForm::TrappedColorCommand>},  // TrappedColorCommand
    {8070, Call<&TDrawForm::TranslateCommand>},
    {8080, Call<&TDrawForm::BaseMoveCommand>},
    {8090, Call<&TDrawForm::RotateCommand>},
    {8100, Call<&TDrawForm::MirrorCommand>},
    {8110, Call<&TDrawForm::ScaleCommand>},
    {8120, Call<&TDrawForm::OffsetCommand>},
    {8130, Call<&TDrawForm::ContourOffsetCommand>},
    {8140, Call<&TDrawForm::ContourOffsetCornerCommand>},
    {8150, Call<&TDrawForm::StretchCommand>},
    {8160, Call<&TDrawForm::SingleCopyCommand>},
    {8170, Call<&TDrawForm::ContourCopyCommand>},
    {9000, Call<&TDrawForm::ElementAnalysisCommand>},
    {9010, Call<&TDrawForm::DistanceAnalysisCommand>},
    {9020, Call<&TDrawForm::PerimeterCommand>},
    {9030, Call<&TDrawForm::AreaCommand>},
    {9040, Call<&TDrawForm::CentroidCommand>},
    {9050, Call<&TDrawForm::ContourRepairCommand>},
    {9060, Call<&TDrawForm::DuplicateDeleteCommand>},
    {0xB010, Call<&TDrawForm::ManualHoleCommand>},
    {0xB020, Call<&TDrawForm::AutoHoleCommand>},
    {0xB030, Call<&TDrawForm::AutoHoleAreaCommand>},
    {0xB040, Call<&TDrawForm::ContourMachiningCommand>},
    {0xB050, Call<&TDrawForm::OpenContourMachiningCommand>},
    {0xB060, Call<&TDrawForm::LineCutCommand>},
    {0xB070, Call<&TDrawForm::MouseMillCommand>},
    {0xB080, Call<&TDrawForm::PocketCommand>},
    {0xB090, Call<&TDrawForm::PocketCommand>},
    {0xB100, Call<&TDrawForm::IslandPocketCommand>},
    {0xB110, Call<&TDrawForm::ZLevelMachiningCommand>},
    {0xB120, Call<&TDrawForm::MachiningOriginCommand>},
};
// Checks the order while compiling, so a row put in the wrong place stops the build instead of
// upsetting a lookup that relies on the order. The empty braces choose the default less-than
// comparison, and the projection compares the numbers alone, leaving the handlers out. Placing
// 2120 before 2100 would fail. Two neighbouring rows with the same number still count as sorted,
// so keeping numbers unique is up to whoever adds a row.
static_assert(std::ranges::is_sorted(kCommands, {}, &jv::CommandEntry::number));

}  // namespace

// The span is a view and copies nothing. It points into an array with static storage, so it stays
// valid for the whole run and may be kept by the caller. The rows are const and can't be changed
// through it.
std::span<const jv::CommandEntry> ProgramCommands() { return kCommands; }

// Answers from the table alone, without running the handler or needing a form, so it can be asked
// before any drawing window exists.
bool IsCommandBuilt(int number) {
  const jv::CommandEntry* entry = jv::FindCommand(kCommands, number);
  return entry && entry->run != NotBuilt;
}
