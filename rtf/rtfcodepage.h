#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <memory>

class QStringDecoder;

// Decodes the bytes of RTF hex escapes in a document's code page: the single-byte
// Windows code pages, the double-byte ones of Japanese, Chinese and Korean systems
// (932, 936, 949, 950) and UTF-8 (65001). A character of several bytes arrives as
// several escapes, so the bytes of an unfinished character wait here for the rest.
class RtfCodePage
{
public:
    static constexpr int DefaultCodePage = 1250;

    explicit RtfCodePage(int codePage = DefaultCodePage);
    RtfCodePage(const RtfCodePage &other);
    RtfCodePage &operator=(const RtfCodePage &other);
    ~RtfCodePage();

    // The code page in use: an unknown one falls back to Windows-1250.
    int codePage() const { return m_codePage; }

    // Appends what the byte completes; nothing while a character is unfinished.
    void feed(unsigned char byte, QString *out);
    // Ends an unfinished character as U+FFFD.
    void flush(QString *out);
    bool hasPending() const { return !m_pending.isEmpty(); }

    // Raw bytes of a whole text at once.
    QString decode(QByteArrayView bytes) const;

    // The number after the first "\ansicpg" of the header, or the default.
    static int findAnsiCodePage(QStringView rtf);

private:
    enum class Kind { SingleByte, DoubleByte, Utf8 };

    int sequenceLength(unsigned char lead) const;
    void decodePending(QString *out);
    QStringDecoder &decoder();

    int m_codePage;
    Kind m_kind = Kind::SingleByte;
    unsigned char m_leadFirst = 0;      // double-byte: lead bytes run from m_leadFirst
    unsigned char m_leadLast = 0;       // to m_leadLast
    const char *m_decoderName = nullptr;
    char16_t m_high[128];
    QByteArray m_pending;
    int m_expected = 0;
    std::unique_ptr<QStringDecoder> m_decoder;
};
