#ifndef ANALYSISPANELS_H
#define ANALYSISPANELS_H

#include <QRect>
#include <QWidget>

class FindingsPanel;
class HistogramPlot;
class ProfilePlot;

// The strip under the picture that holds the analysis plots, the line
// profile and the histogram, and the findings table side by side; hidden,
// it takes no room.
class AnalysisPanels : public QWidget
{
    Q_OBJECT

public:
    // Both plots start hidden, and so does the strip.
    explicit AnalysisPanels(QWidget *parent = nullptr);

    ProfilePlot *profile() const { return m_profile; }
    HistogramPlot *histogram() const { return m_histogram; }
    FindingsPanel *findings() const { return m_findings; }

    // The strip shows while either plot does.
    void showProfile(bool on);
    void showHistogram(bool on);
    void showFindings(bool on);

    // The strip's place along the bottom of area (the viewer's contents, in
    // widget coordinates): a few text lines high, never more than half of it.
    QRect stripIn(const QRect &area) const;

private:
    void updateShown();

    ProfilePlot *m_profile;
    HistogramPlot *m_histogram;
    FindingsPanel *m_findings;
};

#endif // ANALYSISPANELS_H
