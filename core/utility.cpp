#include "utility.h"

#include "buildconfig.h"
#include "weblinks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>
#include <QtQml/qqml.h>
#include <cmath>
#include <limits>

namespace zov {

const QStringList utility::COUNTRY_CODES = {
    "1939", "1876", "1869", "1868", "1829", "1809", "1784", "1767", "1758", "1721", "1684", "1671",
    "1670", "1664", "1649", "1473", "1441", "1345", "1340", "1284", "1268", "1264", "1246", "1242",
    "998",  "996",  "995",  "994",  "993",  "992",  "977",  "976",  "975",  "974",  "973",  "972",
    "971",  "970",  "968",  "967",  "966",  "965",  "964",  "963",  "962",  "961",  "960",  "888",
    "886",  "883",  "882",  "881",  "880",  "856",  "855",  "853",  "852",  "850",  "692",  "691",
    "690",  "688",  "687",  "686",  "685",  "683",  "682",  "681",  "680",  "679",  "678",  "677",
    "676",  "675",  "674",  "673",  "672",  "670",  "599",  "598",  "597",  "596",  "595",  "594",
    "593",  "592",  "591",  "590",  "509",  "508",  "507",  "506",  "505",  "504",  "503",  "502",
    "501",  "500",  "423",  "421",  "420",  "389",  "387",  "386",  "385",  "383",  "382",  "381",
    "380",  "378",  "377",  "376",  "375",  "374",  "373",  "372",  "371",  "370",  "359",  "358",
    "357",  "356",  "355",  "354",  "353",  "352",  "351",  "350",  "299",  "298",  "297",  "291",
    "290",  "269",  "268",  "267",  "266",  "265",  "264",  "263",  "262",  "261",  "260",  "258",
    "257",  "256",  "255",  "254",  "253",  "252",  "251",  "250",  "249",  "248",  "247",  "246",
    "245",  "244",  "243",  "242",  "241",  "240",  "239",  "238",  "237",  "236",  "235",  "234",
    "233",  "232",  "231",  "230",  "229",  "228",  "227",  "226",  "225",  "224",  "223",  "222",
    "221",  "220",  "218",  "216",  "213",  "212",  "98",   "95",   "94",   "92",   "91",   "86",
    "84",   "82",   "81",   "66",   "65",   "64",   "63",   "62",   "61",   "60",   "58",   "57",
    "56",   "55",   "54",   "53",   "52",   "51",   "49",   "48",   "47",   "46",   "45",   "44",
    "43",   "41",   "40",   "39",   "36",   "34",   "33",   "32",   "31",   "30",   "27",   "20",
    "7",    "1"};

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes every "%" followed by two hexadecimal digits; a "%" followed by anything else stays.
// When the decoded bytes are not UTF-8, the text was never percent-encoded (a server text such
// as "50%Cash" or "20%ab") and comes back as it was given.
QByteArray percentDecoded(const QByteArray &utf8)
{
    if (!utf8.contains('%'))
        return utf8;
    QByteArray decoded;
    decoded.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const int high = i + 2 < utf8.size() ? hexValue(utf8.at(i + 1)) : -1;
        const int low = high >= 0 ? hexValue(utf8.at(i + 2)) : -1;
        if (utf8.at(i) == '%' && low >= 0) {
            decoded += char(high * 16 + low);
            i += 2;
        } else {
            decoded += utf8.at(i);
        }
    }
    QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    [[maybe_unused]] const QString text = toUtf16.decode(decoded); // sets hasError()
    return toUtf16.hasError() ? utf8 : decoded;
}

QString percentDecoded(const QString &text)
{
    return text.contains(u'%') ? QString::fromUtf8(percentDecoded(text.toUtf8())) : text;
}

// The integral part of a JSON number as decimal digits, signed when negative.
QString integralText(double number)
{
    const double integral = std::trunc(number);
    if (integral >= -9223372036854775808.0 && integral < 9223372036854775808.0)
        return QString::number(qint64(integral));
    if (integral >= 0 && integral < 18446744073709551616.0)
        return QString::number(quint64(integral));
    return QString::number(integral, 'f', 0);
}

QString brandedFolder(QStandardPaths::StandardLocation location)
{
    const QString base = QStandardPaths::writableLocation(location);
    return base.isEmpty() ? QString() : base + u'/' + QString::fromUtf8(build::branding);
}

// The folder, created with its parents when missing; a null text when that fails.
QString ensuredFolder(const QString &folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder) ? folder : QString();
}

} // namespace

utility::utility(QObject *parent)
    : QObject(parent)
{}

void utility::registerQmlTypes()
{
    qmlRegisterSingletonType<utility>(
        "zov.utility", 1, 0, "ZOVUtility",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new utility; });
    qmlRegisterSingletonType<webLinks>(
        "zov.utility", 1, 0, "ZOVLinks",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new webLinks; });
}

// --- JSON readers ---------------------------------------------------------------------------

QString utility::parseString(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return integralText(value.toDouble());
    case QJsonValue::String:
        return percentDecoded(value.toString());
    default:
        return {};
    }
}

QString utility::parseStringOrDefault(const QJsonObject &object, const QString &key,
                                      const QString &defaultValue)
{
    return object.contains(key) ? parseString(object.value(key)) : defaultValue;
}

QString utility::parseStringFromIntOrDefault(const QJsonObject &object, const QString &key,
                                             const QString &defaultValue)
{
    return object.contains(key) ? QString::number(parseInt(object.value(key), -1)) : defaultValue;
}

int utility::parseInt(const QJsonValue &value, int defaultValue)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        const bool whole = std::trunc(number) == number;
        const bool fits =
            number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        return whole && fits ? int(number) : defaultValue;
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().toInt(&ok, 10);
        return ok ? number : defaultValue;
    }
    return defaultValue;
}

bool utility::parseBool(const QJsonValue &value, bool defaultValue)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String: {
        const QString text = value.toString();
        return !text.isEmpty() && text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0;
    }
    default:
        return defaultValue;
    }
}

double utility::parseDouble(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QDateTime utility::parseDateTime(const QJsonValue &value)
{
    return QDateTime::fromString(parseString(value), Qt::ISODate);
}

// --- Escaping and text to HTML --------------------------------------------------------------

QByteArray utility::escape(const QString &s)
{
    return s.toUtf8().toPercentEncoding();
}

QByteArray utility::unescape(const QString &s)
{
    return percentDecoded(s.toUtf8());
}

QString utility::fixSpecialCharacters(const QString &s)
{
    QString text = s;
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'\n', QStringLiteral("<br/>"));
    text.replace(u'"', QStringLiteral("&quot;"));
    return text;
}

QString utility::fixLinks(const QString &s, QStringList *links)
{
    // What may be a link: an address with a scheme ending at the next blank, or an e-mail
    // address. Letters are Unicode letters, so a link ending in "ö" keeps it. ftp and news are
    // found too, so that their user@host is not taken for an e-mail address; they stay text.
    static const QRegularExpression candidate(
        QStringLiteral(R"((?<![\w@])(?:(?:https?|ftps?|news)://|mailto:)\S+|)"
                       R"((?<![\w.!#$%'*+=?^`{|}~@/-]))") +
            webLinks::addressPattern(),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // "<", ">" and the double quote reach this escaped; none belongs to an address as written,
    // so a link quoted in brackets or quotes ends before them.
    static const QRegularExpression quoting(QStringLiteral("&(?:lt|gt|quot);"));
    // Punctuation after a link (a full stop, a closing bracket) stays outside it.
    static const QRegularExpression trailing(
        QStringLiteral(R"((?:&(?:amp|#[0-9]+);|[^\w\p{M}])+$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QString style = QStringLiteral(
        "<style>a:link{color:#1D9BD1;text-decoration:none;background-color:transparent;}</style>");

    // Line breaks as plain line feeds, so that a link at the end of a line ends before the tag.
    QString text = s;
    text.replace(QStringLiteral("<br/>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    qsizetype position = 0;
    for (;;) {
        const QRegularExpressionMatch match = candidate.match(text, position);
        if (!match.hasMatch())
            break;
        QString link = match.captured(0);
        // A quote, backtick, bracket, brace or star that opens the text around an address
        // (which an address may hold) is the text's own, as before a web link; the closing one
        // goes with the trailing punctuation below. Any other character stays: "+46...@sms..."
        // keeps its plus, and "#team@..." stays text.
        static const QRegularExpression opening(QStringLiteral(R"(^['`"(\[{*]+)"));
        qsizetype start = match.capturedStart();
        if (const qsizetype opened = opening.match(link).capturedLength(); opened > 0) {
            link.remove(0, opened);
            start += opened;
        }
        const qsizetype quoted = link.indexOf(quoting);
        if (quoted >= 0)
            link.truncate(quoted);
        const QString found = link;
        link.remove(trailing);
        // A closing bracket stays in the link while it closes one the link opened
        // (".../wiki/Foo_(bar)", ".../{x}").
        static const QString brackets = QStringLiteral("()[]{}");
        while (link.size() < found.size()) {
            const qsizetype closing = brackets.indexOf(found.at(link.size()));
            if (closing < 0 || closing % 2 == 0 ||
                link.count(brackets.at(closing - 1)) <= link.count(brackets.at(closing)))
                break;
            link += found.at(link.size());
        }
        // Only what opens is drawn as a link: ftp, news and what is not an address stay text.
        if (!webLinks::isLink(link)) {
            position = start + qMax(link.size(), qsizetype(1));
            continue;
        }
        // The link is written into a quoted attribute and into the text: a quote or a bare
        // ampersand in it must stay part of the link. Entities the text already carries stay.
        // Double quotes: rich text reads entities in those only, so "&amp;" opens as "&".
        static const QRegularExpression bareAmpersand(
            QStringLiteral("&(?!(?:amp|lt|gt|quot|#[0-9]+);)"));
        QString markup = link;
        markup.replace(bareAmpersand, QStringLiteral("&amp;"));
        markup.replace(u'\'', QStringLiteral("&#39;"));
        markup.replace(u'"', QStringLiteral("&quot;"));
        const QString anchor =
            style + QStringLiteral("<a href=\"%1\" target=\"_blank\">%2</a>").arg(markup, markup);
        text.replace(start, link.size(), anchor);
        if (links)
            links->append(link);
        position = start + anchor.size();
    }
    text.replace(u'\n', QStringLiteral("<br/>"));
    return text;
}

QString utility::fixEmoji(const QString &value)
{
    static const QList<std::pair<QString, QString>> emoticons = {
        {QStringLiteral(":)"), QStringLiteral("\U0001F642")},
        {QStringLiteral(":-)"), QStringLiteral("\U0001F642")},
        {QStringLiteral(":D"), QStringLiteral("\U0001F600")},
        {QStringLiteral(":-D"), QStringLiteral("\U0001F600")},
        {QStringLiteral(":("), QStringLiteral("\U0001F61F")},
        {QStringLiteral(":-("), QStringLiteral("\U0001F61F")},
        {QStringLiteral(";)"), QStringLiteral("\U0001F609")},
        {QStringLiteral(";-)"), QStringLiteral("\U0001F609")},
    };
    QString text = value;
    for (const auto &[emoticon, emoji] : emoticons)
        text.replace(emoticon, emoji, Qt::CaseInsensitive);
    return text;
}

// --- Phone numbers --------------------------------------------------------------------------

bool utility::isPhoneNumber(const QString &number)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\+?[0-9\*\#]+$)"));
    // "$" also matches before a final line feed; the whole text must match.
    const QRegularExpressionMatch match = pattern.match(number);
    return match.hasMatch() && match.capturedLength() == number.size();
}

bool utility::isDomesticSwedishNumber(const QString &number)
{
    return number.startsWith(u'0') && !number.startsWith(QStringLiteral("00"));
}

QString utility::trimCountryCode(const QString &number)
{
    QString rest;
    if (number.startsWith(u'+'))
        rest = number.mid(1);
    else if (number.startsWith(QStringLiteral("00")))
        rest = number.mid(2);
    else
        return number.startsWith(u'0') ? number.mid(1) : number;
    for (const QString &code : COUNTRY_CODES) {
        if (rest.startsWith(code))
            return rest.mid(code.size());
    }
    return rest;
}

QByteArray utility::sanitizePhoneNumber(const QString &number, bool allowStar, bool allowHash)
{
    if (number.isEmpty())
        return {};
    QByteArray bytes = number.trimmed().toUtf8();
    const qsizetype colon = bytes.indexOf(':');
    if (colon >= 0 && colon != bytes.size() - 1)
        bytes = bytes.mid(colon + 1);
    if (bytes.startsWith('+'))
        bytes.replace(0, 1, "00");
    QByteArray kept;
    kept.reserve(bytes.size());
    for (const char c : std::as_const(bytes)) {
        if ((c >= '0' && c <= '9') || (allowStar && c == '*') || (allowHash && c == '#'))
            kept += c;
    }
    return kept;
}

QString utility::numberFromLink(const QString &link)
{
    qsizetype schemeLength = 0;
    if (link.startsWith(QStringLiteral("tel:")) || link.startsWith(QStringLiteral("sip:")))
        schemeLength = 4;
    else if (link.startsWith(QStringLiteral("callto:")))
        schemeLength = 7;
    else
        return {};
    return percentDecoded(link.mid(schemeLength));
}

QString utility::dialableNumber(const QString &number)
{
    QString kept;
    for (const QChar c : number.trimmed()) {
        if (c == u'@' || c == u';')
            break;
        if (!c.isSpace() && c != u'-' && c != u'.' && c != u'(' && c != u')')
            kept += c;
    }
    return isPhoneNumber(kept) ? kept : QString();
}

// --- Folders --------------------------------------------------------------------------------

QString utility::localDir()
{
    static const QString base = brandedFolder(QStandardPaths::AppLocalDataLocation);
    return ensuredFolder(base);
}

QString utility::sharedDir()
{
    static const QString base = brandedFolder(QStandardPaths::AppDataLocation);
    return ensuredFolder(base);
}

QString utility::cacheDir()
{
    static const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ensuredFolder(folder);
    return folder;
}

QString utility::assetsDir()
{
    // Tests point ZOV_ASSETS_DIR at their own folder; otherwise the build tree keeps the assets
    // beside bin/, and an installed program under <prefix>/share.
    const QString overridden = qEnvironmentVariable("ZOV_ASSETS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString buildTree = QDir::cleanPath(programDir + QStringLiteral("/../assets"));
    if (QFileInfo::exists(buildTree))
        return buildTree;
    return QDir::cleanPath(programDir + QStringLiteral("/../share/") +
                           QStringLiteral(ZOV_SHARE_NAME));
}

QString utility::getImage(const QString &name)
{
    if (name.isEmpty())
        return {};
    return QUrl::fromLocalFile(assetsDir() + QStringLiteral("/icons/") + name).toString();
}

// --- Durations and dates --------------------------------------------------------------------

QString utility::formatSecs(int secs)
{
    if (secs < 1)
        return QStringLiteral("00:00");
    const auto twoDigits = [](int n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    QString text;
    const int days = secs / 86400;
    if (days >= 1)
        text += QString::number(days) + QStringLiteral("d ");
    const int rest = secs % 86400;
    const int hours = rest / 3600;
    if (hours >= 1)
        text += twoDigits(hours) + u':';
    return text + twoDigits(rest % 3600 / 60) + u':' + twoDigits(rest % 60);
}

QDateTime utility::beginOfWeek(const QDateTime &now)
{
    const QDate day = now.date();
    if (!day.isValid())
        return {};
    return day.addDays(1 - day.dayOfWeek()).startOfDay();
}

QDateTime utility::addMonth(const QDateTime &now)
{
    return now.addMonths(1);
}

QDateTime utility::subMonth(const QDateTime &now)
{
    return now.addMonths(-1);
}

QDateTime utility::parseDate(const QString &value)
{
    return QDateTime::fromString(value, QStringLiteral("dd.MM.yyyy"));
}

bool utility::isDateValid(const QString &s)
{
    return parseDate(s).isValid();
}

// --- Files, URLs and keys -------------------------------------------------------------------

bool utility::validateFile(const QString &fileName, const QString &sha1)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (!file.atEnd())
        hash.addData(file.read(8192));
    return QString::fromLatin1(hash.result().toHex()).compare(sha1, Qt::CaseInsensitive) == 0;
}

QString utility::qmlUrlToFilePath(const QString &url)
{
    return QUrl(url, QUrl::TolerantMode).toLocalFile();
}

QString utility::randomString()
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text(12, Qt::Uninitialized);
    for (QChar &c : text)
        c = alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size())));
    return text;
}

QString utility::inputKeyToShortcutSequence(int key, int modifiers)
{
    return QKeySequence(key | modifiers).toString(QKeySequence::PortableText);
}

} // namespace zov
