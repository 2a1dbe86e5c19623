#include "SimState.h"

#include <cstring>
#include <type_traits>

namespace orvsim {

namespace {

constexpr std::uint32_t kMagic = 0x53565230; // "0RVS" read little-endian
constexpr std::uint32_t kVersion = 1;

} // namespace

SimState::SimState() {
    static_assert(std::is_trivially_copyable_v<Image>);
    // classify() takes the first eight bytes as magic and version before it looks at the rest, so
    // these two must stay at offsets 0 and 4 in later layouts too.
    static_assert(offsetof(Image, magic) == 0 && offsetof(Image, version) == 4);
    m_image.magic = kMagic;
    m_image.version = kVersion;
    m_image.cardCount = 1;
}

std::uint32_t SimState::checksumOf(const Image& image) {
    // FNV-1a over everything but the checksum field itself.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&image);
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < offsetof(Image, checksum); ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

SimState::ImageKind SimState::classify(const void* data, std::size_t size) {
    // The magic alone says whose file it is; only then do the other fields count.
    std::uint32_t header[2] = {};
    if (size < sizeof header)
        return ImageKind::Foreign;
    std::memcpy(header, data, sizeof header);
    if (header[0] != kMagic)
        return ImageKind::Foreign;
    if (header[1] != kVersion)
        return ImageKind::OtherVersion;
    // The size is compared only after the version, because an image of another version may have
    // another length and would otherwise count as damaged.
    if (size != sizeof(Image))
        return ImageKind::Damaged;
    Image image;
    std::memcpy(&image, data, sizeof image);
    if (image.cardCount > kMaxCards || image.checksum != checksumOf(image))
        return ImageKind::Damaged;
    return ImageKind::Intact;
}

void SimState::seal() {
    m_image.checksum = checksumOf(m_image);
}

void SimState::setCardCount(std::uint32_t count) {
    // Only the count changes: the registers of cards beyond it stay in the image and show again
    // when the count is raised.
    m_image.cardCount = count > kMaxCards ? kMaxCards : count;
}

const SimState::CardRegisters* SimState::presentCard(std::uint32_t card) const {
    return card < m_image.cardCount ? &m_image.cards[card] : nullptr;
}

std::uint8_t SimState::readByte(std::uint32_t card, std::uint32_t offset) const {
    const CardRegisters* registers = presentCard(card);
    if (!registers)
        return 0;
    switch (offset) {
    case kInputOffset:
        return std::uint8_t(registers->inputs & 0xFF);
    case kInputOffset + 1:
        return std::uint8_t(registers->inputs >> 8);
    case kLvttlDataOffset:
        return registers->lvttlData;
    case kLvttlDirectionOffset:
        return registers->lvttlDirection;
    default:
        return 0; // unused register space, and anything past it
    }
}

std::uint16_t SimState::readWord(std::uint32_t card, std::uint32_t offset) const {
    // Little-endian, like the card's bus; the upper byte past the end reads 0.
    const std::uint8_t high = offset < kRegisterSpace - 1 ? readByte(card, offset + 1) : 0;
    // Inputs of 0x1234 read at offset 0 give 0x34 | 0x12 << 8; a read at offset 16 joins the data
    // register (low) with the direction register (high).
    return std::uint16_t(readByte(card, offset) | high << 8);
}

void SimState::writeByte(std::uint32_t card, std::uint32_t offset, std::uint8_t value) {
    if (card >= m_image.cardCount)
        return;
    WriteRecord& record = m_image.ring[m_image.writesRecorded % kWriteRingSize];
    record = WriteRecord{card, offset, value, {}};
    ++m_image.writesRecorded;
    applyByte(card, offset, value);
}

void SimState::applyByte(std::uint32_t card, std::uint32_t offset, std::uint8_t value) {
    if (card >= m_image.cardCount)
        return;
    if (offset == kLvttlDataOffset)
        m_image.cards[card].lvttlData = value;
    else if (offset == kLvttlDirectionOffset)
        m_image.cards[card].lvttlDirection = value;
}

void SimState::setInputs(std::uint32_t card, std::uint16_t value) {
    if (card < kMaxCards)
        m_image.cards[card].inputs = value;
}

void SimState::setLvttlData(std::uint32_t card, std::uint8_t value) {
    if (card < kMaxCards)
        m_image.cards[card].lvttlData = value;
}

std::uint16_t SimState::inputs(std::uint32_t card) const {
    return card < kMaxCards ? m_image.cards[card].inputs : 0;
}

std::uint8_t SimState::lvttlData(std::uint32_t card) const {
    return card < kMaxCards ? m_image.cards[card].lvttlData : 0;
}

std::uint8_t SimState::lvttlDirection(std::uint32_t card) const {
    return card < kMaxCards ? m_image.cards[card].lvttlDirection : 0;
}

std::size_t SimState::writeCount() const {
    return m_image.writesRecorded < kWriteRingSize ? std::size_t(m_image.writesRecorded)
                                                   : kWriteRingSize;
}

void SimState::forEachWrite(const std::function<void(const WriteRecord&)>& visit) const {
    // With 300 writes recorded, first is 44, so the walk runs from 44 to 299: slots 44 to 255,
    // then 0 to 43.
    const std::uint64_t first = m_image.writesRecorded - writeCount();
    for (std::uint64_t i = first; i < m_image.writesRecorded; ++i)
        visit(m_image.ring[i % kWriteRingSize]);
}

void SimState::clearWrites() {
    m_image.writesRecorded = 0;
    std::memset(m_image.ring, 0, sizeof m_image.ring);
}

} // namespace orvsim
