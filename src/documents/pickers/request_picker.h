#pragma once

namespace kavrel {

class TfrmFISCLASS;
class TfrmFISPARAMIKTARCLASS;

/// "Satınalma Talebi Seç": the document takes the open lines of purchase requests that the user ticks, each linked to
/// its request line.
void takeRequestLines(TfrmFISPARAMIKTARCLASS& document);

/// "Malzeme Talebi Seç": the same for the open lines of material requests. A line ticked again follows its new
/// quantity, and lines join equal ones where the document asks for it.
void takeMaterialRequestLines(TfrmFISPARAMIKTARCLASS& document);

/// The same for a slip that is no goods document, such as a purchase request: what was taken before is given back and
/// the ticked lines are taken afresh, each joining the line of its stock, grade, project, budget and day (and of its
/// work order, where the kind keeps them apart).
void takeMaterialRequestsIntoSlip(TfrmFISCLASS& document);

} // namespace kavrel
