// Contour chaining: follows the lines and arcs that meet end to start from
// a picked element into the contour buffer, asking the user at branches.
//
// The chaining is a small state machine on plain inputs: a command starts it
// with ChainContour and sets the window's ChainState to 1; the drawing
// window hands every left click to ChainStep while ChainState is not 0 and
// dispatches the event it returns (20 closed, 21 open, 9999 abandoned; 22
// means "waiting for the branch choice"). ChainState itself stays a member
// of the window, because the dispatcher's start event clears it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/entry_box_index.h"
#include "core/model/drawing.h"
#include "core/model/event_codes.h"

namespace jv {

// Chained entries stop one short of the buffer's capacity.
inline constexpr int kChainLimit = kContourCapacity - 1;
// Two ends meet when they are closer than this.
inline constexpr double kChainTolerance = 0.0005;
inline constexpr int kRouteGrowth = 1000;
inline constexpr int kChainedColour = 24;
inline constexpr int kHighlightColour = 21;

// Event codes handed to the running command (core/model/event_codes.h).
using jv::kEventChainAbandoned;
using jv::kEventContourClosed;
using jv::kEventContourOpen;
inline constexpr int kEventBranchWait = 22;  // never dispatched

enum ChainStates : int32_t { kChainIdle = 0, kChaining = 1, kChainBranchWait = 2 };

// One candidate of chaining: a line or arc of the picked element's page and
// layer with its two end points. The kind turns negative once the candidate
// has been used or offered.
struct tgRoute {
  int32_t Kind = 0;  // 1 line, 2 arc
  int32_t Element = -1;
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

struct BranchCandidate {
  int Route = -1;       // index into RouteList
  double Distance = 0;  // to the clicked point
};

// What the chaining shows while it runs; the drawing window implements it.
class ChainDisplay {
 public:
  virtual ~ChainDisplay() = default;
  virtual void DrawElement(int index, int colour) = 0;
  // Pans the view so that a point outside the window comes to its centre.
  virtual void BringPointIntoView(double x, double y) = 0;
  // The message pane; the text is UTF-8.
  virtual void ShowMessageText(const std::string& text) = 0;
  virtual void SetBusy(bool busy) = 0;  // the hourglass cursor
  // A click that does not choose: the question stays.
  virtual void Beep() = 0;
};

// What the chaining does where two or more candidates meet its end. Ask:
// it asks whenever two or more are offered. AskBetweenWays: candidates
// that run along each other from the end are one way (the shorter is
// taken, the others stay used), one that runs back along the entry just
// chained is no way; it asks only where two or more ways are left, so
// that no question is put that a click cannot answer (a side drawn
// twice, an island's side on the outline's wall, the joint of two
// mitred bars).
enum class BranchChoice : uint8_t { Ask, AskBetweenWays };

// What the chaining keeps between clicks besides ChainState.
struct ContourChain {
  std::vector<tgRoute> RouteList;
  // The routes' ends as built, two boxes a route (start, end), so that a
  // step finds what meets the chain's end without a scan of every route.
  // Routes moved since (MoveRoute) or added after are looked at besides.
  EntryBoxIndex EndIndex;
  int IndexedRoutes = 0;
  std::vector<int> MovedRoutes;
  double ClosureX = 0, ClosureY = 0;  // start point of entry 0
  double EndX = 0, EndY = 0;          // the current end of the chain
  tgRoute Candidate;                  // the route being appended
  // Every unused route meeting the chain's end, in RouteList order; the
  // first OfferedCount of them are offered.
  std::vector<BranchCandidate> BranchCandidates;
  int OfferedCount = 0;
  double Tolerance = kChainTolerance;
  // Set by a command after ChainContour: a chain that ends open is followed
  // on from the picked element's start too, so that it holds the whole open
  // chain the element belongs to, still running with the pick on its left.
  bool WholeChain = false;
  bool Backward = false;  // following it on from that start
  // Set by a command after ChainContour, which puts it back to Ask.
  BranchChoice Branch = BranchChoice::Ask;
};

// The first entry of a chain started at a line or arc: a line runs so that
// the pick point lies on its left (from its first point when the pick lies
// on it), an arc counter-clockwise when picked inside its circle.
tgContour FirstChainEntry(const tgDrawBase& e, int element, double pickX, double pickY);

// Starts chaining at `element`, oriented so that the pick point lies on the
// contour's left. -1 for a circle (nothing changed), 0 when the candidate
// list cannot be allocated (error note left in the drawing), 1 started.
// The caller then sets ChainState to 1 and sends the first click.
int ChainContour(Drawing& d, ContourBuffer& b, ContourChain& c, int element, double pickX, double pickY,
                 ChainDisplay* display = nullptr, double tolerance = kChainTolerance);

// One left click while `chainState` is not 0; (x, y) is the current point,
// used for the branch choice. Asking between ways, a click as near two
// ways as each other does not choose between them: it beeps, and the
// question stays. Returns 20, 21, 9999 or 22 and leaves
// `chainState` at 0 (ended), 1 or 2 (waiting for the choice).
int ChainStep(Drawing& d, ContourBuffer& b, ContourChain& c, int32_t& chainState, double x, double y,
              ChainDisplay* display = nullptr);

// Notes that a route's ends were moved (a piece of it taken), so that the
// steps still find it where it now ends. Routes added after the start are
// found without.
void NoteRouteMoved(ContourChain& c, int route);

// A route as an entry run from its end at (x, y), else from its other end
// (a line or arc the chain took a piece of runs on from where it ended).
tgContour RouteEntryFrom(const Drawing& d, const tgRoute& r, double x, double y, double tolerance);
// The candidate as the entry it appends: run from the chain's end.
tgContour EntryFromEnd(const Drawing& d, const ContourChain& c, const tgRoute& r);

// Appends the copied candidate: 2 closed, 1 go on, 0 limit reached (with
// the limit message left in the drawing's notes).
int AppendChainElement(Drawing& d, ContourBuffer& b, ContourChain& c, ChainDisplay* display = nullptr);

// The End key while the branch choice waits: chaining stops and the command
// gets 9999. Returns 0 (nothing to send) when no choice is waiting.
int DeclineBranchChoice(ContourChain& c, int32_t& chainState);

// The closed contour the chaining follows from a pick of `element` at
// (pickX, pickY), where it meets no branch: its entries, or none where the
// chain is open, branches or grows too long. Nothing is drawn, asked or
// left in the drawing's notes; a command can judge a contour by it before
// the chaining that asks the user runs.
std::vector<tgContour> FollowClosedContour(Drawing& d, int element, double pickX, double pickY,
                                           double tolerance = kChainTolerance);

// For the full redraw while ChainState is not 0: the chained elements in
// colour 24 and the offered candidates in colour 21.
void DrawChainState(const ContourBuffer& b, const ContourChain& c, ChainDisplay& display);

// The texts shown by the chaining (UTF-8).
inline constexpr const char* kChooseBranchText = "進行要素を選択して下さい(中止=ESC)";
inline constexpr const char* kTooManyEntriesText = "輪郭構成要素が多すぎます。";
inline constexpr const char* kNoWorkMemoryText = "作業用メモリーが不足しました。";

}  // namespace jv
