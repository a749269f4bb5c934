// Tracks and track lists: TObject's constructor makes an empty track, a
// list owns the tracks it holds (the script cannot free them or add them
// again), Delete and Clear free them (the script's references go stale),
// and indexing the list reads its default property Track.
var
  L, Other: TAudioTrackList;
  A, B, C, Spare: TAudioTrack;

procedure Attempt(const What: string; Track: TAudioTrack; List: TAudioTrackList);
begin
  try
    if What = 'free' then Track.Free
    else if What = 'add' then List.Add(Track)
    else if What = 'title' then Writeln(Track.Title)
    else if What = 'track' then Writeln(List[5].Title);
    Writeln(What + ': no error');
  except
    Writeln(What + ': ' + ExceptionClassName + ': ' + ExceptionMessage);
  end;
end;

begin
  A := TAudioTrack.Create;
  Writeln('[' + A.Title + '] ' + IntToStr(A.Number) + ' ' + IntToStr(A.FileSize));
  // expect: [] 0 0
  A.Title := 'Звезда по имени Солнце';
  A.Number := 7;
  A.Pregap := 500;
  A.TempPregap := 9;
  B := TAudioTrack.Create;
  B.Number := 3;
  B.Pregap := 200;
  A.SmartCopyTo(B);
  Writeln(B.Title + ' ' + IntToStr(B.Number) + ' ' + IntToStr(B.Pregap) + ' ' + IntToStr(B.TempPregap));
  // expect: Звезда по имени Солнце 3 200 0
  C := TAudioTrack.Create;
  A.CopyTo(C);
  Writeln(IntToStr(C.Number) + ' ' + IntToStr(C.Pregap) + ' ' + IntToStr(C.TempPregap));
  // expect: 7 500 0

  L := TAudioTrackList.Create;
  Writeln(IntToStr(L.Add(A)) + IntToStr(L.Add(B)) + IntToStr(L.Add(C)) + ' ' + IntToStr(L.Count));
  // expect: 012 3
  Writeln(L[1].Title + ' / ' + IntToStr(L.Track[2].Number) + ' / ' + IntToStr(L.Find(B)));
  // expect: Звезда по имени Солнце / 7 / 1
  L.Exchange(0, 2);
  Writeln(IntToStr(L.Find(A)) + IntToStr(L.Find(C)));
  // expect: 20
  Attempt('free', A, nil);
  // expect: free: EInvalidOperation: Cannot free an object the program owns
  Attempt('add', A, L);
  // expect: add: EListError: The track belongs to a list already
  Other := TAudioTrackList.Create;
  Attempt('add', B, Other);
  // expect: add: EListError: The track belongs to a list already
  Attempt('track', nil, L);
  // expect: track: EListError: List index out of bounds (5)
  Writeln(IntToStr(L.Count) + ' ' + IntToStr(Other.Count));
  // expect: 3 0

  // Delete frees the track: the script's reference is stale.
  L.Delete(L.Find(B));
  Attempt('title', B, nil);
  // expect: title: EAccessViolation: Access violation: the object has been freed
  Spare := TAudioTrack.Create;
  Spare.Title := 'spare';
  Other.Add(Spare);
  Other.Free;
  Attempt('title', Spare, nil);
  // expect: title: EAccessViolation: Access violation: the object has been freed
  L.Clear;
  Attempt('title', A, nil);
  // expect: title: EAccessViolation: Access violation: the object has been freed
  Writeln(IntToStr(L.Count) + ' ' + IntToStr(L.Find(nil)));
  // expect: 0 -1
  L.Free;
end.
