#pragma once
// One connected local socket as a byte stream, by its descriptor: reading can be paused
// (so a peer that sends more than we can answer is held back by the kernel's buffers),
// and the two directions end apart, so a peer that half-closes its side still gets the
// answers to what it sent before.
#include <QByteArray>
#include <QObject>

class QSocketNotifier;

class LocalStream : public QObject {
    Q_OBJECT
public:
    // Takes over the descriptor (made non-blocking here).
    explicit LocalStream(int descriptor, QObject* parent = nullptr);
    ~LocalStream() override;

    int descriptor() const { return fd_; }
    // Writing still works: the stream is neither closed nor broken.
    bool isOpen() const { return fd_ >= 0; }
    // The peer sent its last byte (it closed or half-closed its side).
    bool atEnd() const { return atEnd_; }

    // What the kernel holds for us now, at most `limit` bytes; empty when nothing waits.
    QByteArray read(qsizetype limit);
    void write(const QByteArray& bytes);
    qsizetype bytesToWrite() const { return out_.size() - sent_; }
    // Waits until everything is written, at most timeoutMs; false when it was not.
    bool flush(int timeoutMs);

    // Whether readyRead() is raised for waiting bytes; off holds the peer back.
    void setReading(bool on);
    void close();

Q_SIGNALS:
    // Bytes, or the end of the peer's data, wait to be read.
    void readyRead();
    void bytesWritten();
    // The stream closed: by close(), or because writing to the peer failed.
    void closed();

private:
    void sendSome();

    int fd_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray out_;
    qsizetype sent_ = 0;
    bool atEnd_ = false;
    bool reading_ = true;
};
