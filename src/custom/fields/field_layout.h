#pragma once

#include "custom/fields/field_definitions.h"

#include <QByteArray>

#include <optional>

namespace kavrel::userfields {

/// How a card shows its user fields: pages in order, and on each the fields in order with their captions and sizes.
/// A special user arranges it; it is stored in KULLANICIALANLARDSGN for the card's defined table.
struct FieldLayout {
    /// Where a field stands on its page, across and down: at the start (left, top), at the end (right, bottom), in
    /// the middle, or over all the room there is; `Page` leaves it where the page puts it.
    enum class Align { Page, Start, End, Centre, Client };
    struct Entry {
        QString field;
        QString caption;
        int width = 0;  ///< characters; 0 by the field
        int height = 0; ///< lines, for long texts
        Align across = Align::Page;
        Align down = Align::Page;
    };
    struct Page {
        QString caption;
        std::vector<Entry> entries;
    };
    std::vector<Page> pages;

    Page* pageNamed(const QString& caption);
    /// The page and place of a field; none when it is not laid out.
    std::optional<std::pair<size_t, size_t>> find(const QString& field) const;
    int entryCount() const;

    QByteArray toBytes() const;
    /// Raises with the reader's message when the bytes are not a layout.
    static FieldLayout fromBytes(const QByteArray& bytes);
};

constexpr int layoutVersion = 3;

/// The stored layout: 0 when there is none (or one of a version that is not read), 1 when it is empty, else its
/// version with `layout` filled.
int LoadFieldLayoutDesign(const QString& definedTable, FieldLayout& layout);
/// Replaces the stored layout.
void SaveUserFieldDesign(const QString& definedTable, const FieldLayout& layout);
void deleteFieldLayout(const QString& definedTable);

/// The layout that the card shows: the stored one without the fields that are no longer defined, or laid out twice,
/// and with the others on the pages of their definitions. Pages left empty go.
FieldLayout arrangeFields(const std::vector<FieldDefinition>& definitions, const FieldLayout& stored);

} // namespace kavrel::userfields
