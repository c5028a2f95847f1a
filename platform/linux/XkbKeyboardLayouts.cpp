#include "platform/linux/XkbKeyboardLayouts.h"

#include "platform/linux/LayoutLanguage.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// XKB knows at most four groups.
constexpr int MaxGroups = XkbNumKbdGroups;

// The rules names XKB keeps on the root window: rules, model, layout,
// variant and options, each ended by a NUL. Read directly: the same call in
// libxkbfile would bring that library into every start.
QList<QByteArray> rulesNames(Display* display)
{
    const Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
    if (property == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING,
                           &type, &format, &count, &left, &data) != Success)
        return {};
    QList<QByteArray> names;
    if (type == XA_STRING && format == 8 && data)
        names = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count)).split('\0');
    if (data)
        XFree(data);
    return names;
}

// The layout symbols of the groups, from the rules names on the root window,
// each with its variant as XKB writes it ("us,ru" and ",phonetic" ->
// {"us", "ru(phonetic)"}).
QStringList groupSymbols(Display* display)
{
    const QList<QByteArray> names = rulesNames(display);
    if (names.size() < 3)
        return {};
    QStringList symbols =
        names[2].isEmpty() ? QStringList() : QString::fromLatin1(names[2]).split(QLatin1Char(','));
    const QStringList variants = QString::fromLatin1(names.value(3)).split(QLatin1Char(','));
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        symbols[i] = symbols[i].trimmed();
        if (const QString variant = variants.value(i).trimmed(); !variant.isEmpty())
            symbols[i] += QLatin1Char('(') + variant + QLatin1Char(')');
    }
    return symbols;
}

} // namespace

XkbKeyboardLayouts::XkbKeyboardLayouts()
{
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_display = x11->display();
}

void XkbKeyboardLayouts::read() const
{
    if (m_read)
        return;
    m_read = true;
    if (m_display)
        readGroups();
    if (m_layouts.isEmpty()) {
        m_display = nullptr;
        readInputLanguage();
    }
}

void XkbKeyboardLayouts::readGroups() const
{
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return;
    keyboard->dpy = m_display;
    keyboard->device_spec = XkbUseCoreKbd;
    int count = 0;
    if (XkbGetControls(m_display, XkbGroupsWrapMask, keyboard) == Success && keyboard->ctrls)
        count = qBound(0, int(keyboard->ctrls->num_groups), MaxGroups);
    if (count > 0 && XkbGetNames(m_display, XkbGroupNamesMask, keyboard) == Success &&
        keyboard->names) {
        const QStringList symbols = groupSymbols(m_display);
        for (int group = 0; group < count; ++group) {
            Layout layout;
            layout.symbol = symbols.value(group);
            if (const Atom atom = keyboard->names->groups[group]; atom != None) {
                if (char* name = XGetAtomName(m_display, atom)) {
                    layout.description = QString::fromUtf8(name);
                    XFree(name);
                }
            }
            layout.language = layoutLanguage(layout.symbol, layout.description);
            m_layouts.append(layout);
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
}

void XkbKeyboardLayouts::readInputLanguage() const
{
    QLocale locale =
        qGuiApp && qGuiApp->inputMethod() ? qGuiApp->inputMethod()->locale() : QLocale::system();
    // Without a language setting (the C locale) the keyboard types English.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    Layout layout;
    layout.description = QLocale::languageToString(locale.language());
    layout.symbol = QLocale::languageToCode(locale.language()).toLower();
    if (locale.territory() != QLocale::AnyTerritory) {
        layout.description +=
            QLatin1String(" (") % QLocale::territoryToString(locale.territory()) % QLatin1Char(')');
        layout.symbol = QLocale::territoryToCode(locale.territory()).toLower();
    }
    layout.language = layoutLanguage(layout.symbol, layout.description);
    m_layouts.append(layout);
}

QList<KeyboardLayouts::Layout> XkbKeyboardLayouts::layouts() const
{
    read();
    return m_layouts;
}

int XkbKeyboardLayouts::current() const
{
    read();
    if (!m_display)
        return 0;
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return -1;
    const int group = state.group;
    return group < m_layouts.size() ? group : -1;
}

void XkbKeyboardLayouts::activate(int index)
{
    read();
    // XKB would wrap an index past the last group onto another layout.
    if (!m_display || index < 0 || index >= m_layouts.size())
        return;
    XkbLockGroup(m_display, XkbUseCoreKbd, unsigned(index));
    XSync(m_display, False);
}
