// A TCP echo and a UDP round trip on 127.0.0.1 inside one script: the
// listener, the client and the accepted connection are all the script's.
// The status handler records what the client socket reports.
var
  Server, Client, Peer: TTCPBlockSocket;
  U1, U2: TUDPBlockSocket;
  Reasons: string;
  Fd: TSocket;

procedure Status(Sender: TObject; Reason: THookSocketReason; const Value: string);
begin
  if Reason = HR_Connect then Reasons := Reasons + 'connect ';
  if Reason = HR_WriteCount then Reasons := Reasons + 'write ';
end;

begin
  Server := TTCPBlockSocket.Create;
  Client := TTCPBlockSocket.Create;
  Peer := TTCPBlockSocket.CreateAlternate('stub');
  try
    Server.Bind(cLocalhost, cAnyPort);
    Server.Listen;
    Server.GetSinLocal;
    Client.OnStatus := @Status;
    Client.Connect(cLocalhost, IntToStr(Server.GetLocalSinPort));
    Writeln(IntToStr(Client.LastError));
    // expect: 0
    Server.SetRecvTimeout(2000);
    Fd := Server.Accept;
    Peer.Socket := Fd;
    Writeln(BoolToStr(Peer.Socket = Fd, True));
    // expect: True
    Client.SendString('hello' + #13#10 + 'rest|' + #0#255#128);
    Writeln(Peer.RecvString(2000));
    // expect: hello
    Writeln(Peer.RecvTerminated(2000, '|'));
    // expect: rest
    Writeln(StrToHex(Peer.RecvBufferStr(3, 2000)));
    // expect: 00ff80
    Peer.SendString('back' + #13#10);
    Writeln(Client.RecvString(2000));
    // expect: back
    Writeln(Reasons);
    // expect: connect write 
    try
      Peer.Socket := 12345;
    except
      Writeln('refused: ' + ExceptionMessage);
    end;
    // expect: refused: Socket 12345 was not issued by Accept and cannot be taken over
    Writeln(BoolToStr(Peer.Socket = Fd, True));
    // expect: True
    Client.MaxBandwidth := 0;
    Writeln(cHttpProtocol + ' ' + IntToStr(FTP_OK) + ' ' + IntToStr(FTP_ERR) + ' ' + cFtpProtocol);
    // expect: 80 255 254 21
  finally
    Peer.Free;
    Client.Free;
    Server.Free;
  end;

  U1 := TUDPBlockSocket.Create;
  U2 := TUDPBlockSocket.Create;
  try
    U1.Bind(cLocalhost, cAnyPort);
    U1.GetSinLocal;
    U2.Connect(cLocalhost, IntToStr(U1.GetLocalSinPort));
    U2.SendString('ping');
    Writeln(U1.RecvPacket(2000));
    // expect: ping
    U1.SendString('pong');
    Writeln(U2.RecvPacket(2000));
    // expect: pong
  finally
    U2.Free;
    U1.Free;
  end;
end.
