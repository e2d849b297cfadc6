#pragma once

#include <QString>

class QPrinter;

namespace kavrel {

class GridView;

// All of these give the visible columns of the rows that pass the filter, in the view's order, with
// every group expanded and with the footer. They raise when the file cannot be written.

/// A workbook in the .xlsx format, with numbers and dates as such.
void ExportGridToExcel(const QString& path, const GridView& view);
void ExportGridToHTML(const QString& path, const GridView& view);
void ExportGridToXML(const QString& path, const GridView& view);
void ExportGridToText(const QString& path, const GridView& view, const QString& separator = "\t");
void ExportGridToPDF(const QString& path, const GridView& view);

/// The captions and rows as lines with tabs between the cells, which spreadsheets paste.
QString gridAsText(const GridView& view, bool selectedOnly = false);

/// How lists are printed. One set-up serves the whole program.
struct GridPrintOptions {
    QString title; ///< Empty: the caption of the grid's form.
    int fontSize = 8;
    bool fitToPageWidth = true; ///< Otherwise the columns that do not fit go on further pages.
    bool lines = true;
    bool colors = true;
    bool pageNumbers = true;
};
GridPrintOptions& gridPrintOptions();

void printGrid(const GridView& view, QPrinter& printer);
/// The modal preview, from which the user prints.
void previewGrid(const GridView& view);
/// Lets the user change gridPrintOptions(), and the paper.
void designGridPrint();
void setUpGridPage();

} // namespace kavrel
