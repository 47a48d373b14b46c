// The one write that carries a set of places: taken from the places alone when
// they leave no byte between them, from the file's bytes where they do.
#include "header/place_writes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qh::header::PlaceWrite;
using qh::header::coveringWriteWithoutGaps;

TEST(CoveringWriteWithoutGaps, JoinsPlacesThatTouchOrOverlapInAnyOrder) {
  const std::vector<PlaceWrite> writes = {{92, "CD"}, {88, "AAAA"}, {90, "bb"}};
  const auto range = coveringWriteWithoutGaps(writes);
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->offset, 88u);
  // Later places are laid over earlier ones, as separate writes in this order would leave them.
  EXPECT_EQ(range->bytes, "AAbbCD");
}

TEST(CoveringWriteWithoutGaps, NeedsTheFileWhenAByteLiesBetweenPlaces) {
  // A number and its big-endian copy: the bytes between them belong to the file.
  EXPECT_FALSE(coveringWriteWithoutGaps({{68, "1234"}, {192, "4321"}}).has_value());
  EXPECT_FALSE(coveringWriteWithoutGaps({{10, "ab"}, {13, "c"}}).has_value());
}

TEST(CoveringWriteWithoutGaps, NoPlacesAreAnEmptyWrite) {
  const auto range = coveringWriteWithoutGaps({});
  ASSERT_TRUE(range.has_value());
  EXPECT_TRUE(range->bytes.empty());
}

}  // namespace
