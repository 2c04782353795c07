// The program's own exception classes: a foreseen failure whose text is meant for the user.
#pragma once

#include <stdexcept>
#include <string>

// The image view needs a picture size before the camera has reported one.
class TCameraImageDimensionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The update check cannot reach its server.
class TServerConnectionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A chosen folder's name holds characters the program does not support.
class TInvalidCharactersInPathException : public std::runtime_error {
public:
    TInvalidCharactersInPathException();
};

// A refusal or a failure the program foresaw: its text is shown to the user unchanged.
class TIntendedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Known to the application's exception handler: stops the running programs and shows nothing.
class TIntendedImageProcessorException : public TIntendedException {
public:
    using TIntendedException::TIntendedException;
};

// The USB adapter of the turntable cannot be opened.
class TFTDIException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure inside the image-processing queue.
class TImageProcessorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An unforeseen failure of a command inside an image-processing worker, carried out with the same text.
class TImageProcessorThreadException : public TImageProcessorException {
public:
    using TImageProcessorException::TImageProcessorException;
};

// A TIntendedException raised inside an image-processing worker, carried out with the same text.
class TIntendedImageProcessorThreadException : public TImageProcessorException {
public:
    using TImageProcessorException::TImageProcessorException;
};
