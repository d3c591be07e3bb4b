/*
 * Walks the bar's actions in order and goes one level into each popup, so comparing the text
 * checks order, labels and command ids together.
 */
#pragma once

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

// The menu bar as one line to compare: "Popup{Entry=id;Entry=id}|Command=id".
inline QString menuOutline(const QMenuBar& bar) {
    QStringList entries;
    for (const QAction* action : bar.actions()) {
        if (action->menu() == nullptr) {
            // An action with no data set shows id 0, because toInt on an invalid QVariant returns
            // 0.
            entries << QStringLiteral("%1=%2").arg(action->text()).arg(action->data().toInt());
            continue;
        }
        QStringList commands;
        for (const QAction* command : action->menu()->actions()) {
            commands << QStringLiteral("%1=%2").arg(command->text()).arg(command->data().toInt());
        }
        entries << QStringLiteral("%1{%2}").arg(action->text(), commands.join(QLatin1Char(';')));
    }
    return entries.join(QLatin1Char('|'));
}
