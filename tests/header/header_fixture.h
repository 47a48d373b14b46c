#pragma once
// Fixture bytes and recorders shared by the header tests.

#include "header/header_access.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qh::test {

// `size` bytes with no zero among them, each different from its neighbours, so
// that any byte the writer touches by mistake shows.
std::string filler(std::size_t size);

// `bytes` with `value` copied in at `offset` (the result grows if needed).
std::string with(std::string bytes, std::size_t offset, const std::string& value);

// Whether the byte at `offset` belongs to one of the nine header places.
bool inHeaderPlace(std::size_t offset);

// Bytes as "5F 19 03 00", for readable failures.
std::string hex(const std::string& bytes);

// A full set of valid values, different from anything filler() holds.
qh::header::MrpHeaderFields sampleFields();

// Keeps every value delivered, in order.
class RecordingReceiver : public qh::header::HeaderReceiver {
 public:
  void receive(qh::header::Member member, const std::string& value) override { values.emplace_back(member, value); }
  std::vector<std::pair<qh::header::Member, std::string>> values;
};

}  // namespace qh::test
