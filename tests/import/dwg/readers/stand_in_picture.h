// A picture whose reader fills the converter from a table of the test
// instead of parsing the file, with a clock the test sets.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg::testing_fixtures {

// One object the reader makes: a line in a paper space, or a failure.
struct StandInRow {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int paperSpace = 0;
  uint32_t tick = 0;  // the clock when the row is read
  bool fail = false;
};

struct StandInScript {
  std::vector<StandInRow> rows;
  uint32_t startTick = 0, endTick = 0;
  uint32_t clock = 0;
  // Runs after each row, as the reader reports its progress.
  std::function<void(size_t row)> afterRow;
};

class StandInReader : public TcdConverterReader {
 public:
  StandInReader(TcdDXFConverter& conv, StandInScript& script) : conv_(conv), script_(script) {}
  void Load() override {
    // The whole source counts as header text, so HeadVar reads it.
    conv_.HeaderEnd = conv_.SourceEnd;
    script_.clock = script_.startTick;
    Fire(conv_.OnBeginRead);
    for (size_t i = 0; i < script_.rows.size(); ++i) {
      const StandInRow& r = script_.rows[i];
      if (r.fail) throw std::runtime_error("broken row");
      auto* line = static_cast<TcdDXFLine*>(conv_.NewEntity(conv_.Sections[csEntities], CreateEntity<TcdDXFLine>));
      if (conv_.OnCreate) conv_.OnCreate.Code(conv_.OnCreate.Data, line);
      line->Point1 = {r.x1, r.y1, 0};
      line->Point2 = {r.x2, r.y2, 0};
      line->PaperSpace = r.paperSpace;
      conv_.Loads(line);
      script_.clock = r.tick;
      conv_.SetLoading(true, conv_.Source->data());
      Fire(conv_.OnRead);
      if (script_.afterRow) script_.afterRow(i);
    }
    conv_.SetLoading(false, nullptr);
    script_.clock = script_.endTick;
    Fire(conv_.OnEndRead);
  }

 private:
  void Fire(const TcdConverterEvent& e) {
    if (e) e.Code(e.Data, &conv_);
  }
  TcdDXFConverter& conv_;
  StandInScript& script_;
};

class StandInImage : public TcdDXFImage {
 public:
  explicit StandInImage(StandInScript& script) : script_(script) {}

 protected:
  std::unique_ptr<TcdConverterReader> CreateReader() override {
    return std::make_unique<StandInReader>(*Converter, script_);
  }
  uint32_t TickCount() const override { return script_.clock; }

 private:
  StandInScript& script_;
};

}  // namespace jv::dwg::testing_fixtures
