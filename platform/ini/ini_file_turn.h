#pragma once
// Programs on one program folder that read, change and write the ini file
// take turns, so that none writes its own over what another wrote after it
// read (two programs ending together keep both their histories). The turn
// is a lock on a file beside the ini file, which the system lets go of when
// a program ends in any way: a program that holds it and lives (stopped in
// a terminal, held by a debugger, slowed by its folder) is waited for, as
// breaking its turn would let it write over the other's file from its
// older read once it goes on. The lock file is the user's alone (0600, in a
// folder no one else may write): another user who holds it anyway is no
// turn to wait for.
#include <functional>
#include <string>

namespace jv {

class IniFileTurn {
 public:
  // Takes over the waiting once the turn has been waited for a moment: it
  // calls `tryTurn` (true once the turn is this program's) as long as it
  // waits, and returns false when the user stops waiting.
  using LongWait = std::function<bool(const std::function<bool()>& tryTurn)>;

  // Waits for the turn while its holder lives; past a moment, `longWait`
  // waits on (without one, the wait goes on here).
  explicit IniFileTurn(const std::string& iniFileName, const LongWait& longWait = {});
  ~IniFileTurn();
  IniFileTurn(const IniFileTurn&) = delete;
  IniFileTurn& operator=(const IniFileTurn&) = delete;

  // This program holds the turn.
  bool Taken() const { return taken_; }
  // This program may write the file: it holds the turn, or the folder keeps
  // no locks or takes no file (whose write then says why). False when the
  // user stopped waiting for another program's turn to end.
  bool MayWrite() const { return !givenUp_; }
  // The lock was another user's (held by their program, or their file at
  // its name): the write goes on without a turn.
  bool OtherUsersLock() const { return otherUsersLock_; }

 private:
  bool TryTake();

  int fd_ = -1;
  bool taken_ = false;
  bool noLocks_ = false;
  bool givenUp_ = false;
  bool otherUsersLock_ = false;
  bool holderLooked_ = false;  // the lock's holder was looked up
};

}  // namespace jv
