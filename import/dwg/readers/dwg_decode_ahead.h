#pragma once
// Decoding of DWG objects ahead of the reading thread. The fields of most
// objects are bits turned into a record (the object reader with its new
// model entity) that depends on nothing but the object's bytes; only what
// comes after (references, owner, the converter's work) must run in the
// file's order on the reading thread. A second thread decodes the map's
// positions in order, in chunks, a bounded number of chunks ahead; the
// reading thread takes what it finds decoded and reads everything else
// itself, as without the second thread.
//
// The second thread touches nothing but the bytes, the map's offsets and
// handles, and the records it makes; it is joined when this ends, on every
// road. What it could not decode cleanly it leaves empty, so that damage
// is met and noted by the reading thread alone, as it always was.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "import/dwg/readers/dwg_object.h"

namespace jv::dwg {

// An object decoded without any damage; empty when the reading thread is
// to read the object itself.
struct TdwgDecoded {
  std::unique_ptr<TdwgObject> object;
  int type = 0;  // the type the reader was chosen by
};

// How far ahead the second thread may go. Chunks * ChunkSize decoded
// objects at most wait for the reading thread.
struct TdwgAheadPlan {
  std::size_t from = 4096;  // maps with fewer objects are read on one thread
  std::size_t chunkSize = 256;
  std::size_t chunks = 4;
};

class TdwgDecodeAhead {
 public:
  // Decode is called on the second thread for map positions 0 to Count - 1
  // in order; it must touch nothing the reading thread changes.
  using Decode = std::function<TdwgDecoded(std::size_t Index)>;

  // Starts the second thread; Running() is false when none could start.
  TdwgDecodeAhead(std::size_t Count, const TdwgAheadPlan& Plan, Decode Decoder);
  TdwgDecodeAhead(const TdwgDecodeAhead&) = delete;
  TdwgDecodeAhead& operator=(const TdwgDecodeAhead&) = delete;
  // Stops the second thread and waits for it.
  ~TdwgDecodeAhead();

  bool Running() const { return thread_.joinable(); }
  // How many records Take gave.
  std::size_t Given() const { return given_; }
  // The record of the object at Index, once; empty when it was not
  // decoded or was taken already, and for every position in a chunk
  // before the highest chunk asked for so far. For a chunk at or past
  // that one it waits until the second thread has decoded it, so that the
  // answers depend on the order of the questions alone.
  TdwgDecoded Take(std::size_t Index);
  // A reader Take gave, done with: freed by the second thread, which made
  // it, when it decodes into its chunk again (freeing here costs more).
  void GiveBack(std::size_t Index, std::unique_ptr<TdwgObject> Object);

 private:
  enum State : int { kFree, kBusy, kReady };
  struct Chunk {
    std::atomic<int> state{kFree};
    // Written before the chunk turns busy; fixed while busy or ready.
    std::size_t number = 0;
    std::vector<TdwgDecoded> items;
    std::vector<std::unique_ptr<TdwgObject>> spent;  // given back
  };

  void Run();
  // Decoded chunks before the floor go back to the second thread; true
  // when one did.
  bool GiveUpBelowFloor();

  const std::size_t count_;
  const std::size_t chunk_size_;
  Decode decode_;
  std::vector<Chunk> chunks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> stop_{false};
  bool ended_ = false;      // the second thread is done (under the mutex)
  std::size_t floor_ = 0;   // the highest chunk asked for (reading thread)
  std::size_t given_ = 0;
  std::thread thread_;
};

}  // namespace jv::dwg
