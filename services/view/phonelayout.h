#pragma once
// Where the controls of a phone-book window go, computed from the phone
// font's measures alone so that tests can check the arithmetic. Every value
// is an integer and every product is truncated.
#include <QRect>
#include <QSize>

struct PhoneMetrics {
    int maxCharWidth = 0;       // W
    int averageCharWidth = 0;   // A
    int height = 0;             // H
    int labelHeight = 0;        // T: the height of "Search for:"
    int searchForWidth = 0;     // the text widths of the labels and the button
    int fieldsWidth = 0;
    int buttonTextWidth = 0;
};

struct PhoneLayout {
    QRect searchLabel;
    QRect edit;
    QRect fieldsLabel;
    QRect fields;
    QRect button;
    QRect list;
    // The height of the field list when it is dropped down.
    int droppedHeight = 0;
    QSize minimum;

    // A window smaller than the minimum is laid out as if it had the minimum size.
    static PhoneLayout compute(const PhoneMetrics &metrics, QSize window);
};
