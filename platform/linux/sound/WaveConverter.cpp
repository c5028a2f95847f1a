#include "platform/linux/sound/WaveConverter.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioFormat>
#include <QBuffer>
#include <QEventLoop>
#include <QSaveFile>
#include <QTimer>
#include <QtDebug>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int SampleRate = 22050;
// A decoder that neither ends nor fails within this time is given up.
constexpr int DecodeTimeoutMs = 30000;
// Qt 6.4's FFmpeg decoder neither ends nor fails on data it cannot read: one
// that has given no samples for this long is given up too.
constexpr int StallTimeoutMs = 3000;

// Whether the bytes begin as a sound file does (MP3 with or without its ID3
// tag, Ogg, WAV, FLAC, MP4/M4A, AAC, AMR, WebM, AIFF): anything else is
// refused without waiting for the decoder.
bool looksLikeSound(const QByteArray& b)
{
    const auto at = [&b](int i) { return i < b.size() ? quint8(b[i]) : 0; };
    const auto starts = [&b](const char* magic, int offset = 0) {
        return b.mid(offset, qsizetype(strlen(magic))) == magic;
    };
    return starts("ID3") || (at(0) == 0xFF && (at(1) & 0xE0) == 0xE0) || starts("OggS") ||
           (starts("RIFF") && starts("WAVE", 8)) || starts("fLaC") || starts("ftyp", 4) ||
           starts("#!AMR") || starts("\x1a\x45\xdf\xa3") || (starts("FORM") && starts("AIF", 8));
}

QByteArray waveHeader(qint64 dataBytes)
{
    QByteArray h(44, '\0');
    char* p = h.data();
    const auto put32 = [](char* at, quint32 v) { qToLittleEndian(v, at); };
    const auto put16 = [](char* at, quint16 v) { qToLittleEndian(v, at); };
    memcpy(p, "RIFF", 4);
    put32(p + 4, quint32(36 + dataBytes));
    memcpy(p + 8, "WAVEfmt ", 8);
    put32(p + 16, 16);
    put16(p + 20, 1); // PCM
    put16(p + 22, 1); // mono
    put32(p + 24, SampleRate);
    put32(p + 28, SampleRate * 2);
    put16(p + 32, 2);
    put16(p + 34, 16);
    memcpy(p + 36, "data", 4);
    put32(p + 40, quint32(dataBytes));
    return h;
}

} // namespace

namespace WaveConverter {

bool convert(const QByteArray& sound, const QString& wavePath)
{
    // The FFmpeg backend decodes from memory with the libraries Qt
    // Multimedia's package depends on; the GStreamer one needs plugins a
    // desktop may lack. Chosen before the first decoder exists.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");

    if (!looksLikeSound(sound)) {
        qInfo("Verbarium: a sound was not converted: not a sound file");
        return false;
    }
    QByteArray input = sound;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);

    QAudioDecoder decoder;
    decoder.setAudioFormat(format);
    decoder.setSourceDevice(&source);

    const qint64 maxBytes = qint64(MaxSeconds) * SampleRate * 2;
    QByteArray samples;
    bool failed = false;
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(StallTimeoutMs);
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        failed = true;
        loop.quit();
    });
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        stall.start();
        const QAudioBuffer buffer = decoder.read();
        if (!buffer.isValid() || failed)
            return;
        if (buffer.format().sampleFormat() != QAudioFormat::Int16 ||
            buffer.format().channelCount() != 1 || buffer.format().sampleRate() != SampleRate ||
            samples.size() + buffer.byteCount() > maxBytes) {
            failed = true;
            decoder.stop();
            loop.quit();
            return;
        }
        samples.append(buffer.constData<char>(), buffer.byteCount());
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     [&](QAudioDecoder::Error) {
                         failed = true;
                         loop.quit();
                     });
    QTimer::singleShot(DecodeTimeoutMs, &loop, [&] {
        failed = true;
        loop.quit();
    });
    decoder.start();
    stall.start();
    if (decoder.error() != QAudioDecoder::NoError)
        failed = true;
    else
        loop.exec();
    decoder.stop();
    if (failed || samples.isEmpty()) {
        qInfo("Verbarium: a sound was not converted: %s", qPrintable(decoder.errorString()));
        return false;
    }
    QSaveFile out(wavePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(waveHeader(samples.size())) != 44 ||
        out.write(samples) != samples.size() || !out.commit()) {
        qWarning("Verbarium: %s cannot be written: %s", qPrintable(wavePath),
                 qPrintable(out.errorString()));
        return false;
    }
    return true;
}

} // namespace WaveConverter
