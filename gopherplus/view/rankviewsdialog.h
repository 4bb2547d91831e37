#pragma once
// "Rank Extended Views by User Preference": the ranked views, highest
// first, beside the unranked ones, and four arrows that move a view up,
// down, out of the ranking or into it. OK numbers the ranked list from the
// top, the top one highest.
#include <QDialog>

#include "gopherplus/model/viewregistry.h"

class CArrowButton;
class QListWidget;
class QListWidgetItem;
class Services;

class CRankViewsDialog : public QDialog {
    Q_OBJECT
public:
    CRankViewsDialog(Services &services, ViewRecords &records, QWidget *parent);

    // The dialog run once on the records; without records it says so and
    // ends as cancelled.
    static EditDialogResult run(Services &services, ViewRecords *records, QWidget *parent);

    bool isChanged() const { return m_changed; }
    QListWidget *rankedList() const { return m_ranked; }
    QListWidget *unrankedList() const { return m_unranked; }
    CArrowButton *higherButton() const { return m_higher; }
    CArrowButton *lowerButton() const { return m_lower; }
    CArrowButton *unrankButton() const { return m_unrank; }
    CArrowButton *rankButton() const { return m_rank; }

    // The record a row of either list stands for.
    static CViewInfo *recordOf(const QListWidgetItem *item);

    void accept() override;
    void reject() override;

private:
    void higher();
    void lower();
    void rank();
    void unrank();
    void orderByRank();
    static int selectedRow(const QListWidget *list);
    // Takes the selected row out and selects its neighbour in its place.
    static QListWidgetItem *takeSelected(QListWidget *list);
    static void insertSorted(QListWidget *list, QListWidgetItem *item);

    Services &m_services;
    QListWidget *m_ranked;
    QListWidget *m_unranked;
    CArrowButton *m_higher;
    CArrowButton *m_lower;
    CArrowButton *m_unrank;
    CArrowButton *m_rank;
    bool m_changed = false;
};
