#pragma once
// A light scan of an HTML text before it is shown: what the viewer's
// events and properties report about a page (its title, base, meta tags,
// links, refresh, background sounds, the names an address can scroll to)
// without building the document. One pass over the text, tags and
// attributes read as the browser reads them (quoted or bare values, names
// without regard to case), comments skipped.

#include <QString>
#include <QStringList>
#include <vector>

namespace html {

struct PrescanMeta {
    QString httpEquiv, name, content;
};
struct PrescanLink {
    QString rel, rev, href;
};
struct PrescanSound {
    QString src;
    int loop = 1;
};

struct PrescanResult {
    QString title;
    QString base;       // <base href>
    QString baseTarget; // <base target>
    std::vector<PrescanMeta> metas;
    std::vector<PrescanLink> links;
    bool refresh = false; // a <meta http-equiv="refresh">
    int refreshDelay = 0;
    QString refreshUrl;
    std::vector<PrescanSound> sounds;
    QStringList names;  // <a name>, and every id attribute
    QStringList images; // <img src>, in order
};

PrescanResult PrescanHTML(const QString& html);

// Text entities in an attribute value or the title: the named ones HTML
// pages use most, decimal and hexadecimal character references.
QString DecodeEntities(const QString& s);

} // namespace html
