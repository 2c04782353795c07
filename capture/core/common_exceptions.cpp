#include "core/common_exceptions.h"

TInvalidCharactersInPathException::TInvalidCharactersInPathException()
    : std::runtime_error("The selected dirctory name contains invalid characters.\r\n\r\n"
                         "This application supports only a subset of Latin characters.") {}
