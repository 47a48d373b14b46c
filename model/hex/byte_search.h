#pragma once
// Finding bytes in content of any size: read block after block from where the
// bytes lie (the file, or the edits over it), never the whole content at once,
// with progress and a way to stop for the user's 取消.

#include <cstdint>
#include <functional>
#include <string>

namespace qh::hex {

// Fills `out` with the `count` content bytes at `offset` (always inside the content).
using BlockRead = std::function<void(std::uint64_t offset, unsigned char* out, std::size_t count)>;

// Told how many bytes have been searched out of how many; false stops the search.
using SearchProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct SearchRequest {
  std::uint64_t contentSize = 0;
  std::uint64_t from = 0;        // the first offset a match may start at
  std::string pattern;           // not empty
  std::size_t blockSize = 1u << 20;
};

enum class SearchOutcome { found, notFound, cancelled };

struct SearchResult {
  SearchOutcome outcome = SearchOutcome::notFound;
  std::uint64_t offset = 0;  // where the match starts, when found
};

// The first match at or after request.from. A match may straddle two blocks.
SearchResult findForward(const SearchRequest& request, const BlockRead& read, const SearchProgress& progress = {});

}  // namespace qh::hex
