#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

// Event-driven RTF reader: splits RTF into numbered tokens and, in document mode,
// gathers brace groups into sections. It knows nothing of HTML.
class XSARTF
{
public:
    // The converter relies on these numbers.
    enum TokenKind : qint32 {
        GroupOpen = 0,
        GroupClose = 1,
        ControlWord = 2,
        HexEscape = 3,
        Text = 4,
    };

    // Deeper nesting than any real writer produces ends the reading as a failure.
    static constexpr int MaxGroupDepth = 10000;

    using TokenHandler = std::function<void(const QString &strToken, qint32 lngToken)>;
    using SectionHandler = std::function<void(const QString &strSection)>;

    // Raised from inside Start, in text order. A handler reports its own failure
    // with RaiseError(); the reading then ends as if the reader had failed.
    TokenHandler OnNextToken;
    SectionHandler OnNextSection;
    // Raised for every token before it is reported or gathered into a section, braces
    // included: lets a listener follow state that groups scope, such as "\ucN".
    TokenHandler OnEveryToken;

    bool OpenRTF(const QString &varRTF);
    bool Section() const { return m_section; }
    void setSection(bool section) { m_section = section; }
    bool Start();
    void RaiseError() { m_error = true; }
    // While a handler runs: the token as the text has it (a control word not lower-cased).
    QStringView currentToken() const { return m_currentToken; }

    // 1-based, as the positions of the text are counted; returns the token's last position.
    qsizetype GetTokenEnd(qsizetype start) const { return GetTokenEnd(m_text, start); }
    static qsizetype GetTokenEnd(QStringView text, qsizetype start);
    static QString CleanToken(QStringView raw);
    static QString NormalizeBullets(const QString &text);
    static QString failureMessage();

private:
    bool BuildSection(const QString &token, qint32 kind);
    void fail();

    QString m_text;
    QStringView m_currentToken;
    bool m_isOpen = false;
    bool m_section = false;
    bool m_lastBraceOpened = false;
    bool m_prevWasControlWord = false;
    bool m_error = false;
    QVector<QString> m_sectionStack;
};
