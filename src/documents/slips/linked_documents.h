#pragma once

#include <QString>

namespace kavrel {

class TabSheet;
class TfrmFISCLASS;
class TupQuery;

/// The page that lists the documents made from the one shown (`qryBagliEvraklar`), and those that it was made from
/// (`qryBagliDosyalar`). They are read only while the page is in front.
class LinkedDocuments {
public:
    LinkedDocuments(TfrmFISCLASS& slip, TabSheet& page);

    void refresh();
    /// The form's menu works on the document, which these grids do not show.
    void dropGridMenus();

private:
    QString sourcesStatement() const;
    QString targetsStatement() const;

    TfrmFISCLASS& slip;
    TabSheet& page;
    TupQuery& targets;
    TupQuery& sources;
};

} // namespace kavrel
