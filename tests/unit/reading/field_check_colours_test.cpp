/*
 * Checks that BindFieldCheckColour keeps a line edit's Base palette colour in step with its
 * field's FieldChecks mark. The colour is set at binding from a mark already present, and it
 * follows every later text change made through the ReadingForm. An edit stops being reached once
 * it is destroyed. Marks set through an MrzCheckMarks passed to the binding also show, until the
 * field's text changes.
 */
#include "core/reading_form.h"
#include "reading/field_checks.h"
#include "reading/mrz_check_marks.h"
#include "ui/field_check_colours.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FieldCheckColours, FollowTheMarkOfTheBoundFieldWhoeverChangesTheText) {
    // The offscreen platform must be chosen before QApplication is built, so the test runs without
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "reading_widget_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QColor normal = QApplication::palette().color(QPalette::Base);
    // If the two colours matched, every colour check below would pass even when nothing was
    // coloured.
    ASSERT_NE(normal, kFieldWarningColour);

    ReadingForm form;
    FieldChecks checks(form);
    form.setText(QStringLiteral("EDIT_SERINO"), QStringLiteral("12a")); // marked before the edit exists
    QLineEdit serial;
    QLineEdit volume;
    BindFieldCheckColour(checks, QStringLiteral("EDIT_SERINO"), &serial);
    BindFieldCheckColour(checks, QStringLiteral("EDIT_NKO_CILTNO"), &volume);
    EXPECT_EQ(serial.palette().color(QPalette::Base), kFieldWarningColour);
    EXPECT_EQ(volume.palette().color(QPalette::Base), normal);

    form.setText(QStringLiteral("EDIT_NKO_CILTNO"), QStringLiteral("x"));
    form.setText(QStringLiteral("EDIT_SERINO"), QStringLiteral("123"));
    EXPECT_EQ(serial.palette().color(QPalette::Base), normal);
    EXPECT_EQ(volume.palette().color(QPalette::Base), kFieldWarningColour);

    // An edit that goes away first ends its binding; later marks must not reach it.
    auto temporary = std::make_unique<QLineEdit>();
    BindFieldCheckColour(checks, QStringLiteral("EDIT_SERINO"), temporary.get());
    // A mark set after this edit is gone must neither touch it nor stop the binding of serial,
    // which still turns to the warning colour.
    temporary.reset();
    form.setText(QStringLiteral("EDIT_SERINO"), QStringLiteral("1 2"));
    EXPECT_EQ(serial.palette().color(QPalette::Base), kFieldWarningColour);

    // The zone reader's marks (an expired document, a check digit) show on the same edit until the text
    // changes.
    MrzCheckMarks zoneMarks(form);
    QLineEdit expiry;
    BindFieldCheckColour(checks, QStringLiteral("EDIT_PASS_EXPIRE"), &expiry, &zoneMarks);
    EXPECT_EQ(expiry.palette().color(QPalette::Base), normal);
    zoneMarks.setFailed({QStringLiteral("EDIT_PASS_EXPIRE")});
    EXPECT_EQ(expiry.palette().color(QPalette::Base), kFieldWarningColour);
    form.setText(QStringLiteral("EDIT_PASS_EXPIRE"), QStringLiteral("15.04.2032"));
    EXPECT_EQ(expiry.palette().color(QPalette::Base), normal);
}

} // namespace
