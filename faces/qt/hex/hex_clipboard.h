#pragma once
// The hex view's clipboard format. A copy puts the bytes on the clipboard twice:
// raw under "application/x-quillhaven-bytes" (read back exactly by a paste here)
// and as text of upper-case hex pairs separated by spaces ("4D 52 50"), for
// other programs. A paste takes the raw bytes when present; otherwise text that
// is nothing but hex pairs (spaces and line breaks allowed) becomes those bytes,
// and any other text is pasted as its GBK bytes (nothing, when GBK cannot hold it).

#include <QByteArray>

#include <optional>

class QMimeData;

namespace qh::hex {

inline constexpr const char* kBytesMimeType = "application/x-quillhaven-bytes";

QMimeData* mimeDataForBytes(const QByteArray& bytes);
// The same, the text form only when `withText` (large copies go as raw bytes alone).
QMimeData* mimeDataForBytes(const QByteArray& bytes, bool withText);
// The bytes a paste takes; nullopt when the text holds a character GBK cannot hold.
std::optional<QByteArray> bytesFromMimeData(const QMimeData* data);

}  // namespace qh::hex
