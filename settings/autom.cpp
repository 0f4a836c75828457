/*
 * Carries out user automations and keeps their ids. A call's (placeholder, value) pairs reach
 * trigger, which picks one of three actions by type. Each action fills its template through
 * filledTemplate, which replaces placeholders only in template text and never inside values
 * already filled in. Programs and addresses go through two process-wide replaceable functions, and
 * all automations share one id counter that parseFromJSON pushes past stored numeric ids.
 */
#include "autom.h"

#include "logger.h"
#include "logmodulename.h"
#include "utility.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <typeinfo>

namespace zovPref {

namespace {

// A template whose placeholders are filled one variable at a time. Filled-in values are kept
// apart from the template's own text and never searched again, so caller text that looks like a
// placeholder stays as it is.
class filledTemplate
{
public:
    explicit filledTemplate(const QString &text)
        : m_pieces{{text, false}}
    {}

    void fill(const QString &placeholder, const QString &value)
    {
        // An empty placeholder is skipped, because indexOf would keep finding it at the same spot
        // and the loop would never end.
        if (placeholder.isEmpty())
            return;
        QList<piece> pieces;
        for (const piece &current : std::as_const(m_pieces)) {
            if (current.filled) {
                pieces.append(current);
                continue;
            }
            // Splits each open piece around every match. For "a$(X)b" with the value "$(Y)", this
            // yields open "a", filled "$(Y)" and open "b", so a later fill of "$(Y)" leaves the
            // value alone.
            qsizetype from = 0;
            for (qsizetype at = current.text.indexOf(placeholder); at >= 0;
                 at = current.text.indexOf(placeholder, from)) {
                pieces.append({current.text.mid(from, at - from), false});
                pieces.append({value, true});
                from = at + placeholder.size();
            }
            pieces.append({current.text.mid(from), false});
        }
        m_pieces = pieces;
    }

    QString text() const
    {
        QString whole;
        for (const piece &current : m_pieces)
            whole += current.text;
        return whole;
    }

private:
    struct piece
    {
        QString text;
        bool filled;
    };
    QList<piece> m_pieces;
};

QString filled(const QString &text, const autom::variables &vars, bool percentEncoded = false)
{
    filledTemplate result(text);
    // Pairs are applied in list order. With percentEncoded, each value is escaped before
    // insertion, but the template text itself is not.
    for (const auto &[placeholder, value] : vars)
        result.fill(placeholder,
                    percentEncoded ? QString::fromLatin1(zov::utility::escape(value)) : value);
    return result.text();
}

// Wraps the static call so that its two-argument shape fits programStarter; the library function
// also takes further defaulted parameters.
bool startDetached(const QString &program, const QStringList &args)
{
    return QProcess::startDetached(program, args);
}

// Process-wide hooks shared by every automation; setProgramStarter and setAddressOpener swap them.
autom::programStarter s_startProgram = startDetached;
autom::addressOpener s_openAddress = QDesktopServices::openUrl;

} // namespace

// Starts at zero, so the first automation built in a run gets the id "1".
int autom::s_lastId = 0;

autom::autom()
    : triggerItem(false)
{
    setIdQuietly(nextId());
}

QString autom::nextId()
{
    return QString::number(++s_lastId);
}

void autom::setProgramStarter(programStarter starter)
{
    s_startProgram = starter ? std::move(starter) : startDetached;
}

void autom::setAddressOpener(addressOpener opener)
{
    s_openAddress = opener ? std::move(opener) : QDesktopServices::openUrl;
}

void autom::trigger(const variables &vars) const
{
    // An action type outside 0 to 2 does nothing and logs nothing.
    switch (m_actionType) {
    case OpenApplication:
        startProgram(vars);
        break;
    case OpenWebPage:
        openAddress(vars);
        break;
    case CopyToClipboard:
        copyToClipboard(vars);
        break;
    default:
        break;
    }
}

void autom::startProgram(const variables &vars) const
{
    // The program path is taken as written: caller text must not choose what runs.
    QStringList args = QProcess::splitCommand(m_actionTargetArgs);
    for (QString &arg : args)
        arg = filled(arg, vars);
    // A failed start is logged with the target and the joined arguments, and nothing is retried.
    if (!s_startProgram(m_actionTarget, args)) {
        zov::logger::instance()->error(zov::moduleName(this),
                                       QStringLiteral("start detached process"),
                                       QStringLiteral("action type: ") + m_actionTarget +
                                           QStringLiteral(" app args: ") + args.join(u' '));
    }
}

void autom::openAddress(const variables &vars) const
{
    const QUrl address(filled(m_actionTarget, vars, true), QUrl::TolerantMode);
    const QString scheme = address.scheme();
    if (!address.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        zov::logger::instance()->warning(zov::moduleName(this),
                                         QStringLiteral("web address not opened"),
                                         QStringLiteral("scheme: ") + scheme);
        return;
    }
    s_openAddress(address);
}

void autom::copyToClipboard(const variables &vars) const
{
    // An empty text takes the first number that follows, so an empty template copies the number.
    filledTemplate result(m_clipboardContentTemplate);
    QString text = result.text();
    // While the text is empty, a remote or caller number pair is copied as it is and ends the
    // loop. A template that fills to nothing, such as "$(NAME)" with an empty name, is therefore
    // also replaced by a later number.
    for (const auto &[placeholder, value] : vars) {
        if (text.isEmpty() && (placeholder == QLatin1String("$(REMOTE_NUMBER)") ||
                               placeholder == QLatin1String("$(CALLERNUMBER)"))) {
            text = value;
            break;
        }
        result.fill(placeholder, value);
        text = result.text();
    }
    // Without a GUI application there is no clipboard to fill.
    if (!text.isEmpty() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

bool autom::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    bool numeric = false;
    // A stored id "7" while the counter is at 3 moves the counter to 7, so the next new automation
    // takes "8". A non-numeric id leaves the counter alone.
    const int storedId = id().toInt(&numeric);
    if (numeric && storedId > s_lastId)
        s_lastId = storedId;

    readTriggers(json);
    readString(json, QStringLiteral("clipboardContentTemplate"), m_clipboardContentTemplate);
    readString(json, QStringLiteral("name"), m_name);
    readInt(json, QStringLiteral("actionType"), m_actionType);
    readString(json, QStringLiteral("actionTarget"), m_actionTarget);
    readString(json, QStringLiteral("actionTargetArgs"), m_actionTargetArgs);
    emit dataChanged();
    return true;
}

QJsonObject autom::toJSON() const
{
    QJsonObject json{
        {QStringLiteral("id"), escaped(id())},
        {QStringLiteral("clipboardContentTemplate"), escaped(m_clipboardContentTemplate)},
        {QStringLiteral("name"), escaped(m_name)},
        {QStringLiteral("actionType"), m_actionType},
        {QStringLiteral("actionTarget"), escaped(m_actionTarget)},
        {QStringLiteral("actionTargetArgs"), escaped(m_actionTargetArgs)}};
    writeTriggers(json);
    return json;
}

bool autom::update(const QSharedPointer<zov::listItem> &other)
{
    const auto source = other.objectCast<autom>();
    // Anything other than an automation is refused, and this one is left unchanged.
    if (!source)
        return false;
    // Fields are copied directly and announced with one dataChanged. Unlike parseFromJSON, this
    // does not advance the id counter.
    setIdQuietly(source->id());
    setDeprecated(source->deprecated());
    copyTriggers(*source);
    m_name = source->m_name;
    m_actionType = source->m_actionType;
    m_actionTarget = source->m_actionTarget;
    m_actionTargetArgs = source->m_actionTargetArgs;
    m_clipboardContentTemplate = source->m_clipboardContentTemplate;
    emit dataChanged();
    return true;
}

} // namespace zovPref
