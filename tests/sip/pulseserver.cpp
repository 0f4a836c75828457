/*
 * Runs a private PulseAudio daemon whose runtime folder and home are a temporary folder, and
 * points this process at it through PULSE_SERVER. start() chooses how the microphone micA gets its
 * tone: from a sine source module, or as sox output piped through pacat into a null sink whose
 * monitor micA remaps. Silent pacat keepers feed both speakers. The testSound functions write a
 * sine WAV file and analyse recordings through readWav: the share of one frequency in the
 * recording, its RMS level and its length.
 */
#include "pulseserver.h"

#include "peerprocess.h"

#include <QFile>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {

// The socket path of the native protocol module, which the daemon creates under XDG_RUNTIME_DIR,
// here set to folder.
QString serverAddress(const QString &folder)
{
    return QStringLiteral("unix:") + folder + QStringLiteral("/pulse/native");
}

struct samples
{
    int rate = 0;
    QVector<double> values; // first channel, -1..1
};

// Walks the RIFF chunks from offset 12. It takes channels, rate and bits from "fmt " and, at
// "data", turns the first channel's 16-bit samples into -1..1. A missing file or a missing RIFF
// header gives rate 0. Data that is not 16-bit gives an empty list.
samples readWav(const QString &file)
{
    samples read;
    QFile wav(file);
    if (!wav.open(QIODevice::ReadOnly))
        return read;
    const QByteArray bytes = wav.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF"))
        return read;
    int channels = 1;
    int bits = 16;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            read.rate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
        } else if (id == "data") {
            // A recording still being written may not have its size yet.
            if (size == 0 || body + qsizetype(size) > bytes.size())
                size = quint32(bytes.size() - body);
            if (bits != 16 || channels < 1)
                return read;
            // Only the first sample of each frame is read. In stereo a frame is 4 bytes, so every
            // other 16-bit value is skipped.
            const qsizetype frame = 2 * channels;
            for (qsizetype p = body; p + frame <= body + qsizetype(size); p += frame)
                read.values.append(qFromLittleEndian<qint16>(bytes.constData() + p) / 32768.0);
            return read;
        }
        // Chunks are padded to an even length: a 17-byte body puts the next chunk at body + 18.
        at = body + size + (size & 1);
    }
    return read;
}

} // namespace

// The tone and its feeder are stopped before the daemon they play into.
pulseServer::~pulseServer()
{
    stopPeer(tone);
    stopPeer(toneFeed);
    for (QProcess &keeper : keepers)
        stopPeer(keeper);
    stopPeer(daemon);
}

QString pulseServer::start(microphone kind)
{
    const QStringList microphoneModules =
        kind == microphone::sineSource
            ? QStringList{QStringLiteral("--load=module-sine-source source_name=micA "
                                         "frequency=%1")
                              .arg(microphoneFrequency)}
            // micA hears what is played into MicFeed (below).
            : QStringList{QStringLiteral("--load=module-null-sink sink_name=micFeed "
                                         "sink_properties=device.description=MicFeed"),
                          QStringLiteral("--load=module-remap-source master=micFeed.monitor "
                                         "source_name=micA")};
    const QString folder = dir.path();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both variables set to the temporary folder, the daemon's socket and state stay in it
    // and away from the user's own sound server.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    environment.insert(QStringLiteral("HOME"), folder);
    daemon.setProcessEnvironment(environment);
    startPeer(daemon, QStringLiteral("pulseaudio"),
              QStringList{QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disallow-exit"), QStringLiteral("-n"),
                          QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                          QStringLiteral("--load=module-null-sink sink_name=spkA "
                                         "sink_properties=device.description=SpeakerA"),
                          QStringLiteral("--load=module-null-sink sink_name=spkB "
                                         "sink_properties=device.description=HeadsetB")} +
                  microphoneModules);
    // Every pactl, pacat and parecord started later inherits this variable and so talks to this
    // daemon.
    qputenv("PULSE_SERVER", serverAddress(folder).toLocal8Bit());
    // Polls for up to 10 s. The daemon exiting ends the wait early, and the check below reports it
    // with the daemon's output. A successful set-default-sink proves the server answers, and it
    // also makes spkA the default.
    const bool up = QTest::qWaitFor(
        [&] {
            if (daemon.state() != QProcess::Running)
                return true;
            QProcess info;
            info.start(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"),
                                                 QStringLiteral("spkA")});
            info.waitForFinished();
            return info.exitCode() == 0;
        },
        10000);
    if (!up || daemon.state() != QProcess::Running)
        return QStringLiteral("pulseaudio did not start: ") + daemon.readAll();
    QProcess source;
    source.start(QStringLiteral("pactl"), {QStringLiteral("set-default-source"),
                                           QStringLiteral("micA")});
    source.waitForFinished();
    const QString sinks[] = {QStringLiteral("spkA"), QStringLiteral("spkB")};
    // The keepers play /dev/zero endlessly, so each sink's monitor keeps producing samples for the
    // recorders.
    for (int i = 0; i < 2; ++i)
        startPeer(keepers[i], QStringLiteral("pacat"),
                  {QStringLiteral("--playback"), QStringLiteral("--device=") + sinks[i],
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                   QStringLiteral("--channels=1"), QStringLiteral("/dev/zero")});
    if (kind == microphone::sineSource)
        return {};
    // The steady microphone's tone, played in 10 ms steps.
    tone.setStandardOutputProcess(&toneFeed);
    startPeer(toneFeed, QStringLiteral("pacat"),
              {QStringLiteral("--playback"), QStringLiteral("--device=micFeed"),
               QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
               QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    // 86400 seconds of tone at half volume lasts longer than any test. The tone is stopped in the
    // destructor.
    startPeer(tone, QStringLiteral("sox"),
              {QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-t"),
               QStringLiteral("raw"), QStringLiteral("-r"), QStringLiteral("16000"),
               QStringLiteral("-e"), QStringLiteral("signed"), QStringLiteral("-b"),
               QStringLiteral("16"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-"),
               QStringLiteral("synth"), QStringLiteral("86400"), QStringLiteral("sine"),
               QString::number(microphoneFrequency), QStringLiteral("vol"), QStringLiteral("0.5")});
    return {};
}

void pulseServer::record(QProcess &recorder, const QString &sink, const QString &wavFile)
{
    startPeer(recorder, QStringLiteral("parecord"),
              {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
               QStringLiteral("--file-format=wav"), QStringLiteral("--channels=1"),
               QStringLiteral("--rate=16000"), QStringLiteral("--latency-msec=20"), wavFile});
}

bool pulseServer::suspendMicrophone(bool suspended)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("suspend-source"), QStringLiteral("micA"),
                                          suspended ? QStringLiteral("1") : QStringLiteral("0")});
    // True only when pactl ran to a normal end with exit code 0.
    return pactl.waitForFinished() && pactl.exitStatus() == QProcess::NormalExit &&
           pactl.exitCode() == 0;
}

namespace testSound {

void writeTone(const QString &file, double frequency, double seconds, int rate)
{
    // For example, 1 s at 16000 Hz gives 16000 samples, which is 32000 data bytes after a 44-byte
    // header. Amplitude 0.5 of full scale leaves headroom.
    const quint32 count = quint32(seconds * rate);
    QByteArray data(qsizetype(count) * 2, Qt::Uninitialized);
    for (quint32 i = 0; i < count; ++i) {
        const auto value = qint16(std::lround(0.5 * 32767 * std::sin(2 * M_PI * frequency * i / rate)));
        qToLittleEndian(value, data.data() + 2 * i);
    }
    QByteArray header("RIFF");
    auto append32 = [&](quint32 v) { header.append(reinterpret_cast<const char *>(&v), 4); };
    auto append16 = [&](quint16 v) { header.append(reinterpret_cast<const char *>(&v), 2); };
    // The header is RIFF size 36 + data, a 16-byte fmt chunk of PCM format 1 with one channel, the
    // rate, a byte rate of rate × 2, block align 2 and 16 bits, then the data chunk length.
    append32(36 + data.size());
    header.append("WAVEfmt ");
    append32(16);
    append16(1);
    append16(1);
    append32(rate);
    append32(rate * 2);
    append16(2);
    append16(16);
    header.append("data");
    append32(data.size());
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(header + data);
}

double toneShare(const QString &file, double frequency, double from, double to)
{
    const samples read = readWav(file);
    if (read.rate <= 0)
        return -1;
    // At 16000 Hz, a block is 640 samples.
    const int block = read.rate / 25; // 40 ms
    const qsizetype first = qsizetype(from * read.rate);
    // A range past the end of the recording is cut to its samples. A trailing part shorter than
    // one block is dropped.
    const qsizetype last = std::min(qsizetype(to * read.rate), read.values.size());
    double sum = 0;
    int blocks = 0;
    for (qsizetype start = first; start + block <= last; start += block) {
        // Goertzel power of the frequency against the block's energy (Parseval).
        const double k = 2 * std::cos(2 * M_PI * frequency / read.rate);
        double s1 = 0;
        double s2 = 0;
        double energy = 0;
        for (int i = 0; i < block; ++i) {
            const double x = read.values[start + i];
            energy += x * x;
            const double s = x + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        // A pure sine of amplitude A at the frequency gives power ≈ (A·N/2)² and energy A²·N/2, so
        // the ratio comes out at about 1. It is capped at 1. Near-silent blocks count as 0 but
        // still enter the mean.
        sum += energy > 1e-9 ? std::min(1.0, 2 * power / (block * energy)) : 0;
        ++blocks;
    }
    return blocks ? sum / blocks : -1;
}

// For example, writeTone's sine at amplitude 0.5 measures about 0.354 (0.5/√2).
double level(const QString &file, double from, double to)
{
    const samples read = readWav(file);
    if (read.rate <= 0)
        return -1;
    const qsizetype first = qsizetype(from * read.rate);
    const qsizetype last = std::min(qsizetype(to * read.rate), read.values.size());
    if (last <= first)
        return -1;
    double energy = 0;
    for (qsizetype i = first; i < last; ++i)
        energy += read.values[i] * read.values[i];
    return std::sqrt(energy / double(last - first));
}

double duration(const QString &file)
{
    const samples read = readWav(file);
    // Unreadable files give 0.
    return read.rate > 0 ? double(read.values.size()) / read.rate : 0;
}

} // namespace testSound
