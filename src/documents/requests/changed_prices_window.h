#pragma once

#include <QStringList>

/// A table of document lines shown to the user, who may mail it to the people concerned.
namespace kavrel {

class DataSet;

/// Shows `lines` under `caption`, with the recipients, each placed in front of those before it, and the subject;
/// the user sends the mail from there or closes the window.
void ShowChangedTransPrice(DataSet& lines, const QString& caption, const QStringList& recipients,
                           const QString& subject);

} // namespace kavrel
