object frmNewSimpleForm: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  Caption = 'Nový formulář'
  ClientHeight = 240
  ClientWidth = 272
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object pnlBottom: TPanel
    Left = 0
    Top = 199
    Width = 272
    Height = 41
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 1
    object btnOK: TButton
      Left = 108
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Caption = 'OK'
      Default = True
      TabOrder = 0
    end
    object btnCancel: TButton
      Left = 189
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'Storno'
      TabOrder = 1
    end
  end
  object scbMain: TScrollBox
    Left = 0
    Top = 0
    Width = 272
    Height = 199
    Align = alClient
    BorderStyle = bsNone
    TabOrder = 0
    object lblName: TLabel
      Left = 8
      Top = 8
      Width = 35
      Height = 13
      Caption = 'Název:'
    end
    object lblNote: TLabel
      Left = 8
      Top = 52
      Width = 51
      Height = 13
      Caption = 'Poznámka:'
    end
    object edtObjectName: TEdit
      Left = 8
      Top = 24
      Width = 241
      Height = 21
      TabOrder = 0
    end
    object mmObjectNote: TMemo
      Left = 8
      Top = 68
      Width = 241
      Height = 89
      ScrollBars = ssVertical
      TabOrder = 1
      WordWrap = False
    end
  end
end
