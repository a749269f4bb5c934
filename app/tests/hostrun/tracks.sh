#!/bin/sh
# tracks.sh KSRUN DATA DIR: writes two FLAC files (metadata only: a stream
# header for their length and Vorbis comments with Cyrillic tags) into a
# fresh folder below DIR and runs Tracks.kss on them through ksrun --host.
ksrun=$1
dir=$3/tracks
rm -rf "$dir" && mkdir -p "$dir" || exit 1
python3 - "$dir" <<'PY' || exit 1
import struct, sys
def flac(path, ms, tags):
    rate, channels, bits = 44100, 2, 16
    total = rate * ms // 1000
    info = struct.pack('>HH', 4096, 4096) + b'\0' * 6
    info += struct.pack('>Q', (rate << 44) | ((channels - 1) << 41) | ((bits - 1) << 36) | total)
    info += b'\0' * 16
    vendor = b'kestrune test'
    comments = struct.pack('<I', len(vendor)) + vendor + struct.pack('<I', len(tags))
    for t in tags:
        b = t.encode('utf-8')
        comments += struct.pack('<I', len(b)) + b
    data = b'fLaC' + b'\0' + len(info).to_bytes(3, 'big') + info
    data += b'\x84' + len(comments).to_bytes(3, 'big') + comments
    open(path, 'wb').write(data)
d = sys.argv[1]
flac(d + '/02.flac', 272000, ['ARTIST=Кино', 'ALBUM=Группа крови', 'TITLE=Закрой за мной дверь', 'TRACKNUMBER=2', 'DATE=1988'])
flac(d + '/01.flac', 285000, ['ARTIST=Кино', 'ALBUM=Группа крови', 'TITLE=Группа крови', 'TRACKNUMBER=1', 'DATE=1988'])
PY
"$ksrun" --host "$2/Tracks.kss" "Dir=$dir"; echo "exit=$?"
