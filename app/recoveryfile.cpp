/*
 * Writes and reads a recovery journal. It has a header of a NUL-terminated magic string and a
 * little-endian version, then records of a kind byte, a 32-bit little-endian payload length, the
 * payload and a CRC-32 over kind, length and payload. Snapshot and rich records carry a modified
 * flag and the whole text or RTF. Edit records replay replacements on the last plain snapshot.
 * Meta records hold key/value pairs. State records set the modified flag. parse() replays records
 * in order and stops at the first cut or bad record, marking it torn. summarize() walks a device
 * and reads only small records whole.
 */
#include "app/recoveryfile.h"

#include "editor/documentorigin.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace {

const char kMagic[] = "LantoraRecovery"; // with its NUL: 16 bytes
constexpr quint32 kVersion = 2;
// 16 magic bytes plus a 4-byte version: 20 bytes.
constexpr qsizetype kHeaderSize = sizeof kMagic + 4;
constexpr qsizetype kRecordHead = 1 + 4; // kind, payload length
constexpr qsizetype kRecordTail = 4;     // checksum
// Records up to this size are read and checked while listing; larger ones are texts.
constexpr qint64 kSmallRecord = 64 * 1024;
// A snapshot's text is encoded this many characters at a time: a whole-text conversion
// would hold up to three bytes a character beside the text.
constexpr qsizetype kSnapshotSlice = qsizetype(1) << 20;

// The enum value is written as the record's first byte.
enum Kind : char { MetaKind = 'M', SnapshotKind = 'S', RichKind = 'R', EditKind = 'E', StateKind = 'C' };

// A record is built in place: its kind and length, the payload appended, then its checksum.
QByteArray beginRecord(char kind, qsizetype payloadSize)
{
    // The payload size only sizes the reservation; the four zero bytes hold the place of the
    // length, which endRecord fills.
    QByteArray bytes;
    bytes.reserve(kRecordHead + payloadSize + kRecordTail);
    bytes.append(kind);
    bytes.append(4, '\0');
    return bytes;
}

void endRecord(QByteArray &bytes)
{
    // The length counts only the payload (size minus the 5-byte head). It must be written before
    // the checksum, which covers kind, length and payload.
    qToLittleEndian(quint32(bytes.size() - kRecordHead), bytes.data() + 1);
    char sum[4];
    qToLittleEndian(RecoveryFile::checksum(bytes, 0, bytes.size()), sum);
    bytes.append(sum, 4);
}

QByteArray record(char kind, const QByteArray &payload)
{
    QByteArray bytes = beginRecord(kind, payload.size());
    bytes.append(payload);
    endRecord(bytes);
    return bytes;
}

// Each string is stored as a 4-byte little-endian length and then its bytes, which is the form
// parseMeta reads back.
void appendSized(QByteArray &to, const QByteArray &bytes)
{
    char length[4];
    qToLittleEndian(quint32(bytes.size()), length);
    to.append(length, 4);
    to.append(bytes);
}

std::optional<RecoveryFile::Meta> parseMeta(const char *data, qsizetype size)
{
    RecoveryFile::Meta meta;
    qsizetype at = 0;
    auto next = [&](QString *out) {
        if (size - at < 4)
            return false;
        const quint32 length = qFromLittleEndian<quint32>(data + at);
        at += 4;
        // Compared in unsigned 64-bit, so a length near 4 GiB cannot wrap past the end of the
        // payload.
        if (length > quint64(size - at))
            return false;
        *out = QString::fromUtf8(data + at, qsizetype(length));
        at += length;
        return true;
    };
    // The payload must be whole key/value pairs. A missing value or a truncated string rejects the
    // entire meta record.
    while (at < size) {
        QString key;
        QString value;
        if (!next(&key) || !next(&value))
            return std::nullopt;
        meta.insert(key, value);
    }
    return meta;
}

// The text being rebuilt: edits of one place follow each other, so a gap at the place of
// the last edit makes each of them cost what it changes, not the document's length.
class GapText
{
public:
    // The buffer holds the text followed by a 64K gap. Since all text lies before the gap, the
    // break count covers the whole text.
    explicit GapText(const QString &text)
        : m_buffer(text.size() + kGrowth), m_gapStart(text.size()), m_gapEnd(m_buffer.size())
    {
        std::copy(text.utf16(), text.utf16() + text.size(), m_buffer.begin());
        m_breaksBeforeGap = std::count(text.cbegin(), text.cend(), u'\n');
    }

    // Line breaks (each CR LF one LF) before `position`.
    qsizetype breaksBefore(qsizetype position)
    {
        moveGap(position);
        return m_breaksBeforeGap;
    }
    QString mid(qsizetype position, qsizetype length)
    {
        moveGap(position);
        // After moveGap the text from position starts at m_gapEnd. The caller keeps length within
        // size() - position, as parse checks before calling.
        return QString(reinterpret_cast<const QChar *>(m_buffer.data() + m_gapEnd), length);
    }
    // A break or the end of the text at `position`.
    bool lineEndAt(qsizetype position) const
    {
        if (position >= size())
            return true;
        // A logical position is mapped past the gap: with the gap at [5, 10), position 7 reads
        // m_buffer[12].
        const char16_t c = position < m_gapStart ? m_buffer[size_t(position)]
                                                 : m_buffer[size_t(position + m_gapEnd - m_gapStart)];
        return c == u'\r' || c == u'\n';
    }

    qsizetype size() const { return qsizetype(m_buffer.size()) - (m_gapEnd - m_gapStart); }

    void replace(qsizetype position, qsizetype removed, QStringView inserted)
    {
        moveGap(position);
        // Removed characters are swallowed by advancing the gap's end, then the inserted ones fill
        // the gap from its start.
        m_gapEnd += removed;
        if (m_gapEnd - m_gapStart < inserted.size())
            grow(inserted.size());
        std::copy(inserted.utf16(), inserted.utf16() + inserted.size(),
                  m_buffer.begin() + m_gapStart);
        m_gapStart += inserted.size();
        m_breaksBeforeGap += std::count(inserted.cbegin(), inserted.cend(), u'\n');
    }

    QString text() const
    {
        QString out(size(), Qt::Uninitialized);
        char16_t *to = reinterpret_cast<char16_t *>(out.data());
        to = std::copy(m_buffer.begin(), m_buffer.begin() + m_gapStart, to);
        std::copy(m_buffer.begin() + m_gapEnd, m_buffer.end(), to);
        return out;
    }

private:
    static constexpr qsizetype kGrowth = 64 * 1024;

    // Keeps m_breaksBeforeGap equal to the LFs in m_buffer[0, m_gapStart). With the gap at [10,
    // 20), moving to position 4 copies characters 4 to 9 into 14 to 19, subtracts their breaks and
    // leaves the gap at [4, 14).
    void moveGap(qsizetype position)
    {
        if (position < m_gapStart) {
            const qsizetype n = m_gapStart - position;
            m_breaksBeforeGap -= std::count(m_buffer.begin() + position, m_buffer.begin() + m_gapStart, u'\n');
            std::copy_backward(m_buffer.begin() + position, m_buffer.begin() + m_gapStart,
                               m_buffer.begin() + m_gapEnd);
            m_gapStart -= n;
            m_gapEnd -= n;
        } else if (position > m_gapStart) {
            const qsizetype n = position - m_gapStart;
            m_breaksBeforeGap += std::count(m_buffer.begin() + m_gapEnd, m_buffer.begin() + m_gapEnd + n, u'\n');
            std::copy(m_buffer.begin() + m_gapEnd, m_buffer.begin() + m_gapEnd + n,
                      m_buffer.begin() + m_gapStart);
            m_gapStart += n;
            m_gapEnd += n;
        }
    }

    void grow(qsizetype needed)
    {
        const qsizetype tail = qsizetype(m_buffer.size()) - m_gapEnd;
        // Growth adds the need, 64K and half the current length, so repeated inserts grow
        // geometrically. A 100000-character text needing 10 gains 115546 slots.
        const qsizetype extra = needed + kGrowth + size() / 2;
        std::vector<char16_t> bigger(m_buffer.size() + extra);
        std::copy(m_buffer.begin(), m_buffer.begin() + m_gapStart, bigger.begin());
        // The text after the gap moves to the new end, so the added room joins the gap.
        std::copy(m_buffer.begin() + m_gapEnd, m_buffer.end(), bigger.end() - tail);
        m_gapEnd = qsizetype(bigger.size()) - tail;
        m_buffer.swap(bigger);
    }

    std::vector<char16_t> m_buffer;
    qsizetype m_gapStart;
    qsizetype m_gapEnd;
    qsizetype m_breaksBeforeGap = 0;
};

} // namespace

quint32 RecoveryFile::checksum(const QByteArray &bytes, qsizetype from, qsizetype length)
{
    // The size is fed to zlib in steps of at most 1 GiB, because zlib takes its length as an
    // unsigned int.
    uLong sum = crc32(0L, Z_NULL, 0);
    const auto *data = reinterpret_cast<const Bytef *>(bytes.constData() + from);
    // zlib takes at most an unsigned int at a time.
    while (length > 0) {
        const uInt step = uInt(std::min<qsizetype>(length, 1 << 30));
        sum = crc32(sum, data, step);
        data += step;
        length -= step;
    }
    return quint32(sum);
}

QByteArray RecoveryFile::header()
{
    // sizeof includes the terminating NUL, so it is written too.
    QByteArray bytes(kMagic, sizeof kMagic);
    char version[4];
    qToLittleEndian(kVersion, version);
    bytes.append(version, 4);
    return bytes;
}

QByteArray RecoveryFile::metaRecord(const Meta &meta)
{
    QByteArray payload;
    for (auto it = meta.cbegin(); it != meta.cend(); ++it) {
        appendSized(payload, it.key().toUtf8());
        appendSized(payload, it.value().toUtf8());
    }
    return record(MetaKind, payload);
}

QByteArray RecoveryFile::snapshotRecord(const QString &text, bool modified)
{
    QByteArray bytes;
    snapshotPieces(text, modified, [&bytes](const QByteArray &piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool RecoveryFile::snapshotPieces(const QString &text, bool modified, const Piece &take)
{
    // Encodes the text in slices of up to kSnapshotSlice characters. A slice that would end on a
    // high surrogate is shortened by one, so no pair is split into broken UTF-8. Encoding stops as
    // soon as a callback returns false.
    const auto inSlices = [&text](const Piece &each) {
        for (qsizetype at = 0; at < text.size();) {
            qsizetype n = std::min(kSnapshotSlice, text.size() - at);
            if (at + n < text.size() && text.at(at + n - 1).isHighSurrogate())
                --n; // a pair stays in one slice
            if (!each(QStringView(text).mid(at, n).toUtf8()))
                return false;
            at += n;
        }
        return true;
    };
    // The length leads the record, so the text is encoded twice: to count, then to write.
    qsizetype payload = 1;
    inSlices([&payload](const QByteArray &slice) {
        payload += slice.size();
        return true;
    });
    // The size passed here only reserves space; the real payload length is written directly into
    // the head.
    QByteArray head = beginRecord(SnapshotKind, 0);
    qToLittleEndian(quint32(payload), head.data() + 1);
    head.append(char(modified ? 1 : 0));
    // A running CRC over the head and every slice equals the checksum of the whole record, so
    // parse() checks it the same way as a record built in one piece.
    uLong sum = crc32(0L, Z_NULL, 0);
    const auto sent = [&sum, &take](const QByteArray &piece) {
        sum = crc32(sum, reinterpret_cast<const Bytef *>(piece.constData()), uInt(piece.size()));
        return take(piece);
    };
    // Stops when take() refuses a piece, returning false without writing the tail.
    if (!sent(head) || !inSlices(sent))
        return false;
    char tail[4];
    qToLittleEndian(quint32(sum), tail);
    return take(QByteArray(tail, 4));
}

QByteArray RecoveryFile::richRecord(const QByteArray &rtf, bool modified)
{
    QByteArray bytes = beginRecord(RichKind, 1 + rtf.size());
    bytes.append(char(modified ? 1 : 0));
    bytes.append(rtf);
    endRecord(bytes);
    return bytes;
}

QByteArray RecoveryFile::editRecord(qint64 position, qint64 removedLength, const QString &inserted)
{
    // Fixed part: 8-byte position and 8-byte removed length, both little-endian; the inserted text
    // follows as UTF-8.
    QByteArray payload(16, Qt::Uninitialized);
    qToLittleEndian(position, payload.data());
    qToLittleEndian(removedLength, payload.data() + 8);
    payload += inserted.toUtf8();
    return record(EditKind, payload);
}

QByteArray RecoveryFile::stateRecord(bool modified)
{
    return record(StateKind, QByteArray(1, modified ? 1 : 0));
}

std::optional<RecoveryFile::Content> RecoveryFile::parse(const QByteArray &bytes)
{
    // A short header, a wrong magic or another version gives nullopt.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0
        || qFromLittleEndian<quint32>(bytes.constData() + sizeof kMagic) != kVersion)
        return std::nullopt;
    Content content;
    bool haveSnapshot = false;
    // The origin's line-end table follows the text edit by edit, as the window kept it.
    std::optional<DocumentOrigin> origin;
    // Used for new breaks only until a meta record supplies an origin with its own form.
    LineEnds::Form newBreak = LineEnds::Form::CrLf;
    bool originEdited = false;
    std::optional<GapText> edited; // only once an edit arrives: most files have none
    const char *data = bytes.constData();
    qsizetype at = kHeaderSize;
    while (at < bytes.size()) {
        // Fewer than 9 bytes cannot hold even an empty record's head and tail.
        if (bytes.size() - at < kRecordHead + kRecordTail) {
            content.torn = true;
            break;
        }
        const char kind = data[at];
        const quint32 length = qFromLittleEndian<quint32>(data + at + 1);
        const qsizetype whole = kRecordHead + qsizetype(length) + kRecordTail;
        // The length is checked before the stored checksum is read, so whole never reaches past
        // the end of bytes.
        if (quint64(length) > quint64(bytes.size() - at) - kRecordHead - kRecordTail
            || qFromLittleEndian<quint32>(data + at + whole - kRecordTail)
                   != checksum(bytes, at, whole - kRecordTail)) {
            content.torn = true;
            break;
        }
        const char *payload = data + at + kRecordHead;
        bool understood = true;
        switch (kind) {
        case MetaKind:
            if (const auto meta = parseMeta(payload, length)) {
                content.meta.insert(*meta);
                if (meta->contains(kOrigin)) {
                    origin = DocumentOrigin::parse(meta->value(kOrigin));
                    // An origin without a line-end table is dropped, so edits are not tracked for
                    // it.
                    if (origin && origin->format.lineEnds.isEmpty())
                        origin.reset();
                    if (origin)
                        newBreak = origin->format.newBreakForm();
                    // A new origin starts unedited, so it is written back only if later edits
                    // change it.
                    originEdited = false;
                }
            } else {
                understood = false;
            }
            break;
        case SnapshotKind:
        case RichKind:
            understood = length >= 1;
            if (!understood)
                break;
            haveSnapshot = true;
            // A new snapshot replaces the text outright, so any gap buffer from earlier edits is
            // discarded.
            edited.reset();
            content.modified = payload[0] != 0;
            content.rich = kind == RichKind;
            if (content.rich) {
                content.rtf = QByteArray(payload + 1, length - 1);
                content.text.clear();
            } else {
                content.text = QString::fromUtf8(payload + 1, length - 1);
                content.rtf.clear();
            }
            break;
        case EditKind: {
            // Edits need at least the 16 fixed bytes and a plain-text snapshot before them.
            understood = length >= 16 && haveSnapshot && !content.rich;
            if (!understood)
                break;
            const qint64 position = qFromLittleEndian<qint64>(payload);
            const qint64 removed = qFromLittleEndian<qint64>(payload + 8);
            const QString inserted = QString::fromUtf8(payload + 16, length - 16);
            if (!edited) {
                edited.emplace(content.text);
                content.text.clear(); // one copy of a long text is enough
            }
            // Bounds are checked against the current length: with 100 characters, position 98 and
            // removed 3 fail, which marks the file torn.
            understood = position >= 0 && removed >= 0 && position <= edited->size()
                         && removed <= edited->size() - position;
            if (understood) {
                if (origin) {
                    // The breaks and the removed text are taken before replace(), and the line end
                    // after it, because the line-end table needs both views.
                    const qsizetype breaks = edited->breaksBefore(position);
                    const QString gone = edited->mid(position, removed);
                    edited->replace(position, removed, inserted);
                    origin->format.lineEnds.edit(breaks, gone, inserted, newBreak,
                                                 edited->lineEndAt(position + inserted.size()));
                    originEdited = true;
                } else {
                    edited->replace(position, removed, inserted);
                }
                content.modified = true;
            }
            break;
        }
        case StateKind:
            understood = length == 1;
            if (understood)
                content.modified = payload[0] != 0;
            break;
        default:
            // An unknown kind leaves understood true, so parsing continues after it.
            break; // a kind of a later version: skipped
        }
        if (!understood) {
            content.torn = true;
            break;
        }
        at += whole;
    }
    // Without any snapshot there is no text to restore, even if meta records were read.
    if (!haveSnapshot)
        return std::nullopt;
    if (edited)
        content.text = edited->text();
    // The origin is serialised again only when edits changed its line-end table.
    if (origin && originEdited)
        content.meta.insert(kOrigin, origin->toText());
    return content;
}

std::optional<RecoveryFile::Content> RecoveryFile::read(const QString &path,
                                                        const FileProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 total = file.size();
    QByteArray bytes;
    bytes.reserve(total);
    // Read in 4 MiB slices so that progress can report, and cancel by returning false, which
    // yields nullopt.
    constexpr qint64 kSlice = 4 * 1024 * 1024;
    while (!file.atEnd()) {
        const QByteArray slice = file.read(kSlice);
        // An empty read ends the loop early; parse then finds the bytes cut short and marks them
        // torn.
        if (slice.isEmpty())
            break;
        bytes += slice;
        if (progress && !progress(bytes.size(), total))
            return std::nullopt;
    }
    return parse(bytes);
}

std::optional<RecoveryFile::Summary> RecoveryFile::summarize(QIODevice &file)
{
    const QByteArray head = file.read(kHeaderSize);
    if (head.size() != kHeaderSize || std::memcmp(head.constData(), kMagic, sizeof kMagic) != 0
        || qFromLittleEndian<quint32>(head.constData() + sizeof kMagic) != kVersion)
        return std::nullopt;
    Summary summary;
    bool haveSnapshot = false;
    const qint64 size = file.size();
    qint64 at = kHeaderSize;
    while (size - at >= kRecordHead + kRecordTail) {
        file.seek(at);
        // One byte past the head is read to pick up the first payload byte, the modified flag.
        const QByteArray recordHead = file.read(kRecordHead + 1);
        if (recordHead.size() < kRecordHead)
            break;
        const char kind = recordHead[0];
        const quint32 length = qFromLittleEndian<quint32>(recordHead.constData() + 1);
        const qint64 whole = kRecordHead + qint64(length) + kRecordTail;
        // A record reaching past the end stops the walk, but the summary keeps what the earlier
        // records gave.
        if (whole > size - at)
            break; // cut short
        // Only small records have their checksum checked and their meta parsed; larger ones are
        // taken as texts without reading them.
        if (length <= kSmallRecord) {
            file.seek(at);
            const QByteArray bytes = file.read(whole);
            if (bytes.size() != whole
                || qFromLittleEndian<quint32>(bytes.constData() + whole - kRecordTail)
                       != checksum(bytes, 0, whole - kRecordTail))
                break;
            if (kind == MetaKind) {
                const auto meta = parseMeta(bytes.constData() + kRecordHead, length);
                if (!meta)
                    break;
                summary.meta.insert(*meta);
            }
        }
        // Large records are texts: their checksums are checked when the text is read.
        const bool flag = recordHead.size() > kRecordHead && recordHead[kRecordHead] != 0;
        if (kind == SnapshotKind || kind == RichKind) {
            if (length < 1)
                break;
            haveSnapshot = true;
            summary.rich = kind == RichKind;
            summary.modified = flag;
        } else if (kind == EditKind) {
            summary.modified = true;
        } else if (kind == StateKind) {
            summary.modified = flag;
        }
        at += whole;
    }
    // As in parse(), a file without a snapshot gives no summary.
    if (!haveSnapshot)
        return std::nullopt;
    return summary;
}
