/*
 * Strict UTF-8 checking, and the cut point that lets a reader check a stream chunk by chunk:
 * WholeSequences holds back an unfinished last sequence, FirstInvalidUtf8 checks the rest, and the
 * held bytes join the next chunk.
 */
#include "datainput/Utf8.h"

namespace Command {

std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    std::size_t k = 0;
    while (k < bytes.size()) {
        const unsigned char lead = byte(k);
        if (lead < 0x80) {
            ++k;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // overlong below U+0800
            if (lead == 0xED)
                high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;  // overlong below U+10000
            if (lead == 0xF4)
                high = 0x8F;  // above U+10FFFF
        } else {
            return k;
        }
        if (k + length > bytes.size())
            return k;
        if (byte(k + 1) < low || byte(k + 1) > high)
            return k;
        for (std::size_t n = 2; n < length; ++n)
            if (byte(k + n) < 0x80 || byte(k + n) > 0xBF)
                return k;
        k += length;
    }
    return std::nullopt;
}

std::size_t WholeSequences(std::string_view bytes)
{
    const auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t lead = bytes.size();
    std::size_t continuations = 0;
    // At most three continuation bytes can follow a lead, so the look back stops there.
    while (lead > 0 && continuations < 3 && isContinuation(bytes[lead - 1])) {
        --lead;
        ++continuations;
    }
    // Empty, or nothing but continuation bytes: all are kept, for FirstInvalidUtf8 to refuse.
    if (lead == 0)
        return bytes.size();
    const auto first = static_cast<unsigned char>(bytes[lead - 1]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    // Ending E2 82: one continuation after a three-byte lead, so both are held back and size - 2
    // is returned; ending E2 82 AC, the sequence is whole and all is kept.
    return length > continuations + 1 ? lead - 1 : bytes.size();
}

}  // namespace Command
