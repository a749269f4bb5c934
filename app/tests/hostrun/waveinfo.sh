#!/bin/sh
# waveinfo.sh KSRUN CATALOGUE DIR: writes two WAV files (a LIST chunk before
# the samples in one, an odd-sized one to skip) and a text file into a fresh
# folder below DIR, with a Cyrillic name among them, and runs the bundled
# Examples/WaveInfo.kss on them through ksrun --host: the script calls
# libkswave.so from the program's modules/binary/.
ksrun=$1
dir=$3/waveinfo
rm -rf "$dir" && mkdir -p "$dir" || exit 1
python3 - "$dir" <<'PY' || exit 1
import struct, sys
def chunk(tag, data):
    return tag + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
def wav(path, rate, channels, bits, frames, extra=b''):
    block = channels * bits // 8
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * block, block, bits)
    body = b'WAVE' + chunk(b'fmt ', fmt) + extra + chunk(b'data', b'\0' * (frames * block))
    open(path, 'wb').write(chunk(b'RIFF', body))
d = sys.argv[1]
wav(d + '/Запись.wav', 8000, 1, 16, 8000 * 75)
wav(d + '/stereo.wav', 44100, 2, 24, 4410, chunk(b'LIST', b'INFOabc'))
open(d + '/notes.txt', 'w').write('not a wave')
PY
"$ksrun" --host "$2/Examples/WaveInfo.kss" "Files=$dir/Запись.wav|$dir/notes.txt|$dir/stereo.wav"
echo "exit=$?"
