/*
 * Makes a single pass over an HTML string without building a tree. It collects the title, the base
 * href and target, meta tags with the first refresh, links, background sounds, id and anchor
 * names, and image sources. readTag turns one tag into a lower-cased name and attributes with
 * decoded values. PrescanHTML skips text, comments and the bodies of script and style.
 */
#include "platform/html/htmlprescan.h"

namespace html {

namespace {

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// attr and has compare against keys that readTag lower-cased, so callers must pass lower-case
// names. With a repeated key the first one wins, and has tells a missing key apart from an empty
// value.
struct Tag {
    QString name; // lower case, "/x" for an end tag
    std::vector<std::pair<QString, QString>> attrs;
    QString attr(const char* n) const {
        for (const auto& [k, v] : attrs)
            if (k == QLatin1String(n)) return v;
        return {};
    }
    bool has(const char* n) const {
        for (const auto& a : attrs)
            if (a.first == QLatin1String(n)) return true;
        return false;
    }
};

// Reads the tag that starts at s[i] == '<'; i ends behind its '>'.
Tag readTag(const QString& s, qsizetype& i) {
    Tag t;
    const qsizetype n = s.size();
    ++i;
    qsizetype start = i;
    // The name ends at a space, a '>' or any '/' that is not its first character. So "</p>" gives
    // "/p", while "<br/>" gives "br".
    while (i < n && !isSpace(s[i]) && s[i] != u'>' && !(s[i] == u'/' && i > start))
        ++i;
    t.name = s.mid(start, i - start).toLower();
    while (i < n && s[i] != u'>') {
        // Spaces and stray slashes between attributes are skipped, which also drops a self-closing
        // slash.
        while (i < n && (isSpace(s[i]) || s[i] == u'/'))
            ++i;
        if (i >= n || s[i] == u'>') break;
        start = i;
        while (i < n && !isSpace(s[i]) && s[i] != u'=' && s[i] != u'>')
            ++i;
        QString key = s.mid(start, i - start).toLower();
        while (i < n && isSpace(s[i]))
            ++i;
        QString value;
        if (i < n && s[i] == u'=') {
            ++i;
            while (i < n && isSpace(s[i]))
                ++i;
            // A quoted value runs to the matching quote and may contain spaces and '>'. An
            // unclosed quote takes the rest of the string, and the closing quote is only stepped
            // over when it exists.
            if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
                const QChar q = s[i++];
                start = i;
                while (i < n && s[i] != q)
                    ++i;
                value = s.mid(start, i - start);
                if (i < n) ++i;
            } else {
                // An unquoted value ends at a space or a '>'.
                start = i;
                while (i < n && !isSpace(s[i]) && s[i] != u'>')
                    ++i;
                value = s.mid(start, i - start);
            }
        }
        // An attribute without a key, as in "<a =x>", is dropped. A key without '=' is kept with
        // an empty value.
        if (!key.isEmpty()) t.attrs.emplace_back(std::move(key), DecodeEntities(value));
    }
    // Steps past the '>' unless the string ended first.
    if (i < n) ++i;
    return t;
}

} // namespace

QString DecodeEntities(const QString& s) {
    // A string without '&' is returned unchanged.
    if (!s.contains(u'&')) return s;
    static const std::pair<const char*, char16_t> kNamed[] = {
        {"amp", u'&'},        {"lt", u'<'},         {"gt", u'>'},         {"quot", u'"'},
        {"apos", u'\''},      {"nbsp", u'\u00A0'},  {"copy", u'\u00A9'},  {"laquo", u'\u00AB'},
        {"raquo", u'\u00BB'}, {"mdash", u'\u2014'}, {"ndash", u'\u2013'}, {"hellip", u'\u2026'},
    };
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out += s[i];
            continue;
        }
        const qsizetype semi = s.indexOf(u';', i + 1);
        // A reference must end with ';' within 10 characters of its '&'. Otherwise the '&' is
        // copied as text and the scan goes on with the next character.
        if (semi < 0 || semi - i > 10) {
            out += s[i];
            continue;
        }
        const QString name = s.mid(i + 1, semi - i - 1);
        bool done = false;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // Numeric references are decimal, or hexadecimal after x or X: "&#65;" and "&#x41;"
            // both read 65.
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            // Zero, values above 0x10FFFF and digits that fail to parse all leave the reference as
            // text.
            if (ok && code > 0 && code <= 0x10FFFF) {
                // fromUcs4 turns a code point above 0xFFFF into a surrogate pair.
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                done = true;
            }
        } else {
            for (const auto& [n, ch] : kNamed)
                if (name == QLatin1String(n)) {
                    out += QChar(ch);
                    done = true;
                    break;
                }
        }
        // For an unknown name such as "&foo;", only the '&' is copied here, and the rest follows
        // as ordinary characters.
        if (!done) {
            out += s[i];
            continue;
        }
        i = semi; // each reference decoded once: "&amp;lt;" gives "&lt;"
    }
    return out;
}

PrescanResult PrescanHTML(const QString& s) {
    PrescanResult r;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) break;
        i = lt;
        // A comment is skipped whole, and an unclosed comment ends the scan.
        if (s.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = s.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const Tag t = readTag(s, i);
        // Tags without a name, declarations such as "<!DOCTYPE" and processing instructions are
        // read past and ignored.
        if (t.name.isEmpty() || t.name[0] == u'!' || t.name[0] == u'?') continue;
        // An id on any tag counts as a name, whatever the tag itself goes on to contribute below.
        if (t.has("id")) r.names << t.attr("id");
        // Only the first title is used. Its raw text up to "</title", in any case, is collapsed to
        // single spaces and decoded, and the scan resumes at that end tag.
        if (t.name == QLatin1String("title") && r.title.isEmpty()) {
            const qsizetype end = s.indexOf(QLatin1String("</title"), i, Qt::CaseInsensitive);
            const QString raw = s.mid(i, (end < 0 ? n : end) - i);
            r.title = DecodeEntities(raw.simplified());
            i = end < 0 ? n : end;
        } else if (t.name == QLatin1String("base")) {
            if (t.has("href")) r.base = t.attr("href");
            if (t.has("target")) r.baseTarget = t.attr("target");
        } else if (t.name == QLatin1String("meta")) {
            PrescanMeta m{t.attr("http-equiv"), t.attr("name"), t.attr("content")};
            // Only the first refresh meta is parsed, though every meta is kept in metas. The
            // content "5; url=a.html" gives delay 5 and URL "a.html". Content without ';' sets
            // only the delay, and a non-numeric delay reads as 0.
            if (m.httpEquiv.compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0 &&
                !r.refresh) {
                r.refresh = true;
                const QString c = m.content;
                const qsizetype sep = c.indexOf(u';');
                r.refreshDelay = c.left(sep < 0 ? c.size() : sep).trimmed().toInt();
                if (sep >= 0) {
                    QString rest = c.mid(sep + 1).trimmed();
                    if (rest.startsWith(QLatin1String("url="), Qt::CaseInsensitive))
                        rest = rest.mid(4).trimmed();
                    r.refreshUrl = rest;
                }
            }
            r.metas.push_back(std::move(m));
        } else if (t.name == QLatin1String("link")) {
            r.links.push_back({t.attr("rel"), t.attr("rev"), t.attr("href")});
        } else if (t.name == QLatin1String("bgsound")) {
            bool ok = false;
            // A loop attribute that is missing or not a number counts as 1.
            const int loop = t.attr("loop").toInt(&ok);
            r.sounds.push_back({t.attr("src"), ok ? loop : 1});
        } else if (t.name == QLatin1String("a") && t.has("name")) {
            r.names << t.attr("name");
        } else if (t.name == QLatin1String("img") && t.has("src")) {
            r.images << t.attr("src");
        } else if (t.name == QLatin1String("script") || t.name == QLatin1String("style")) {
            const QString close = QStringLiteral("</") + t.name;
            const qsizetype end = s.indexOf(close, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
        }
    }
    return r;
}

} // namespace html
