#include "imaging/edit_command.h"

#include <QUuid>

std::string NewGUIDText() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}

TURBaseCommand::TURBaseCommand(const TEditCommandKind& kind, bool uniqueKind, const std::string& id,
                               std::int16_t order)
    : ID(id.empty() ? NewGUIDText() : id), Order(order == -1 ? kind.DefaultOrder : order),
      UniqueKind(uniqueKind), kind_(kind) {}
