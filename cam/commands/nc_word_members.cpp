// The drawing window's word formatters: the CAM page's decimals setting and
// approach feed, and the machining origin, read at every call.
#include "core/machining/cam_state.h"
#include "core/machining/nc_words.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"

// The value-initialised page stands in while no main window exists, so a word can still be
// formatted, with the page's default settings. The machining origin comes from the CAM state in
// either case.
jv::NcWords TDrawForm::NcWordFormat() const {
  const jv::CamPageValues page = jv::MainWindowHost ? jv::MainWindowHost->CamPage() : jv::CamPageValues{};
  return jv::NcWordsOf(page, jv::Cam());
}

// Each formatter builds its own NcWords, so two calls around a change on the page can differ. A
// stage writer that needs one format throughout holds a single NcWords instead.
std::string TDrawForm::FormatNumber(double value) const { return NcWordFormat().Number(value); }
std::string TDrawForm::FormatX(double x) const { return NcWordFormat().X(x); }
std::string TDrawForm::FormatY(double y) const { return NcWordFormat().Y(y); }
std::string TDrawForm::FormatZ(double z) const { return NcWordFormat().Z(z); }
std::string TDrawForm::FormatI(double i) const { return NcWordFormat().I(i); }
std::string TDrawForm::FormatJ(double j) const { return NcWordFormat().J(j); }
std::string TDrawForm::FormatR(double r) const { return NcWordFormat().R(r); }
std::string TDrawForm::FormatZMove(double z) const { return NcWordFormat().ZMove(z); }

// The jv:: qualifier matters: without it the member would call itself.
std::string TDrawForm::FormatIntWord(const std::string& prefix, int n) const { return jv::FormatIntWord(prefix, n); }

double TDrawForm::SignedArcRadius(double r, double startAngle, double endAngle) {
  return jv::SignedArcRadius(r, startAngle, endAngle);
}

// Does nothing while there is no main window.
void TDrawForm::AssembleProgram() {
  if (jv::MainWindowHost) jv::MainWindowHost->AssembleProgram();
}
