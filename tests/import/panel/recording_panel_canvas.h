/*
 * Turns drawing calls into lists of segments, polygons and texts that a test can inspect. Pen
 * position and style carry over from one call to the next, while colours, brushes and fills leave
 * no trace.
 */
#pragma once
// A panel canvas that records every call, for the painting tests.
#include <string>
#include <vector>

#include "import/panel/panel_canvas.h"

struct RecordingPanelCanvas : TPanelCanvas {
  struct Segment {
    TPanelPixel from, to;
    uint8_t style;
  };
  struct Text {
    int x, y, escapement, height;
    std::string text;
  };
  std::vector<Segment> segments;
  std::vector<std::vector<TPanelPixel>> polygons;
  std::vector<Text> texts;
  TPanelPixel pen;
  uint8_t style = 0;

  void SetPen(uint8_t s, uint32_t) override { style = s; }
  void SetBrush(bool, uint32_t) override {}
  void FillRect(int, int, int, int, uint32_t) override {}
  void MoveTo(int x, int y) override { pen = {x, y}; }
  void LineTo(int x, int y) override {
    // The segment keeps the style in force when it is drawn. The pen then moves to its end, so
    // successive calls give joined segments.
    segments.push_back({pen, {x, y}, style});
    pen = {x, y};
  }
  void Polygon(const std::vector<TPanelPixel>& corners) override { polygons.push_back(corners); }
  void TextOut(int x, int y, int escapement, int height, const std::string& text) override {
    texts.push_back({x, y, escapement, height, text});
  }
  // Empties the lists only; pen position and style stay as they were.
  void Clear() {
    segments.clear();
    polygons.clear();
    texts.clear();
  }
};
