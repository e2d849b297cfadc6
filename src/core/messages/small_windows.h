#pragma once

#include "platform/data/port.h"

#include <QDate>
#include <QString>

#include <optional>

/// Small windows that any screen may open.
namespace kavrel {

class DataSet;

/// An invalid date leaves that end open.
struct DateRange {
    QDate from;
    QDate to;
};

/// Offers the period up to today; nothing when the user cancels.
std::optional<DateRange> askDateRange();
/// The same as " AND field >= ... AND field <= ..."; cancelling aborts the running operation.
QString AskDateRangeCond(const QString& field);

/// Lets the user pick a symbol, and types it into the text editor that has the focus.
void ShowIconPicker();

class ScreenTextEditor {
public:
    virtual ~ScreenTextEditor() = default;
    /// Edits the translations of one form, or with `general` those of all.
    virtual void ShowLanguageScreenDefs(const QString& formName, int formCode, bool general) = 0;
};
inline Port<ScreenTextEditor> screenTextEditor{"Ekran dil ayarları"};

class AttachedDocuments {
public:
    virtual ~AttachedDocuments() = default;
    /// Lets the user edit `documents`, which belong to the current record of `Kaynak`.
    virtual void dokumanGirisi(DataSet& Kaynak, DataSet& documents) = 0;
};
inline Port<AttachedDocuments> attachedDocuments{"Dökümanlar"};

} // namespace kavrel
