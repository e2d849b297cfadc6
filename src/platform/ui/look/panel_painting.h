#pragma once

class QPainter;

namespace kavrel {

/// A widget that paints something of its own on the panel that the style paints for it, before Qt paints anything
/// over that panel: an edit's placeholder, below its text cursor.
class PaintsOnItsPanel {
public:
    virtual void paintOnPanel(QPainter& painter) const = 0;

protected:
    ~PaintsOnItsPanel() = default;
};

} // namespace kavrel
