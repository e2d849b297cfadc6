#pragma once

#include <QString>

namespace kavrel {

enum TPDFBorderStyle { bsSolid, bsDashed, bsBeveled, bsInset, bsUnderline };

/// A link placed on a PDF page. Placing it or giving it a text also gives it a border, unless it has one.
struct TPDFLink {
    static constexpr int NoBorderYet = -1;
    static constexpr int Green = 0x008000;

    QString Title, TitleColor, Url; ///< a colour is a name or "#rrggbb"; none is black
    int PosX = 0, PosY = 0;
    int BorderWidth = NoBorderYet;
    TPDFBorderStyle BorderStyle = bsSolid;
    int BackgroundColor = 0; ///< a colour number, red in the lowest byte
};

inline void SetPdfLinkBorder(TPDFLink& link, int width, TPDFBorderStyle style, int backgroundColor) {
    link.BorderWidth = width;
    link.BorderStyle = style;
    link.BackgroundColor = backgroundColor;
}

inline void EnsurePdfLinkBorder(TPDFLink& link) {
    if (link.BorderWidth < 0)
        SetPdfLinkBorder(link, 2, bsDashed, TPDFLink::Green);
}

inline void SetPdfLinkPos(TPDFLink& link, int x, int y) {
    EnsurePdfLinkBorder(link);
    link.PosX = x;
    link.PosY = y;
}

inline void SetPdfLinkText(TPDFLink& link, const QString& title, const QString& url, const QString& titleColor) {
    EnsurePdfLinkBorder(link);
    link.Title = title;
    link.Url = url;
    link.TitleColor = titleColor;
}

} // namespace kavrel
