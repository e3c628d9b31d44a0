#pragma once

#include "print/documentpagination.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QToolBar;

// "Náhled tisku...": the document's pages as they will print, one at a time, at five zoom
// levels. Pages come from the same layout the printout uses; a page turn draws only the
// page asked for.
class frmPrintView : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrintView(QWidget *parent = nullptr);
    ~frmPrintView() override;

    // Prepares the window for a laid-out document; false if it cannot be shown.
    bool open(std::unique_ptr<DocumentPagination> pagination);

    int TotalPages() const { return m_totalPages; }
    int currentPage() const { return m_page; }
    int ZoomLevel() const { return m_zoomLevel; }
    // The picture of a zoom level (1..5) as shown; null until that level is drawn.
    QLabel *picture(int level) const;

    void ZoomIn();
    void ZoomOut();
    void PreviousPage();
    void NextPage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolbar();
    void onPageSelected(int index);
    void onScaleSelected(int index);
    bool changePage(int page);
    // Draws the current page at a zoom level; shows the picture error and returns false
    // when the picture cannot be made.
    bool CopyToZoom(int level);
    void ShowZoom();
    void setScrollBars();
    void setZoomButtons();
    int toPixels(int twips) const;

    std::unique_ptr<DocumentPagination> m_pagination;
    QToolBar *m_tbarPrint = nullptr;
    QComboBox *m_cboScale = nullptr;
    QComboBox *m_cboPageNo = nullptr;
    QLabel *m_lblTotalPages = nullptr;
    QFrame *m_PicZ = nullptr;
    QLabel *m_pics[5] = {};
    int m_drawnPage[5] = {};
    QScrollBar *m_HScroll1 = nullptr;
    QScrollBar *m_VScroll1 = nullptr;
    QSize m_pageSize;
    int m_totalPages = 1;
    int m_page = 1;
    int m_zoomLevel = 5;
    bool m_HideFlag = false;
    bool m_ready = false;
};
