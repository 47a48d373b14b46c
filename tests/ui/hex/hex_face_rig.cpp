/*
 * Records the title of each long work begun and hands the caller a progress of its own whose
 * advance always returns true.
 */
#include "tests/ui/hex/hex_face_rig.h"

namespace qh::hex::test {

namespace {

class GoOnProgress : public HexProgress {
 public:
  bool advance(std::uint64_t, std::uint64_t) override { return true; }
};

}  // namespace

std::unique_ptr<HexProgress> RecordingFace::beginLongWork(HexLongWork, const std::string& title) {
  longWorkTitles.push_back(title);
  return std::make_unique<GoOnProgress>();
}

}  // namespace qh::hex::test
